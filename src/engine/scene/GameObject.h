/*
 * Defines the scene node that owns its components and offers typed lookups over them and over the
 * tree. Create and AddComponent hand out raw pointers, while ownership stays inside the engine.
 * Lookups test each component with dynamic_cast and move between objects through their transforms.
 * The mask helpers at the end turn layer names into bits.
 */
#pragma once
// A named node of the scene: tag, layer, active flag, components and a transform.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object; without a parent it becomes a root of the scene being built or the active
    // scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // For objects whose transform is a derived type; it is chosen here because InstallTransform
    // puts it in place once, at creation.
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        auto* go = new GameObject(std::move(name));
        go->InstallTransform(std::make_unique<TTransform>(), parent);
        return go;
    }

    ~GameObject() override;

    Transform* GetTransform() const { return _transform; }
    // Null when the object was created with a different kind of transform.
    template <class T>
    T* GetTransformAs() const {
        return dynamic_cast<T*>(_transform);
    }
    Scene* GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    // The effective state: false as soon as this object or an ancestor is switched off.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    bool IsDestroying() const { return _destroying; }

    // The concrete type is known only here, so the hook bits and update order are worked out at
    // compile time and passed on as plain numbers. A class that overrides just Update gives the
    // bits 2, and one with FixedUpdate as well gives 3. The object owns the component; the
    // returned pointer is for use, not for deletion.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), detail::CallbacksOf<T>(), detail::ExecutionOrderOf<T>());
        return raw;
    }

    // Lookups see derived types and disabled components, but never destroyed ones.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroying)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Appends without clearing the vector, which lets GetComponentsInChildren collect a whole tree
    // into one list.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroying)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Looks at this object first, then goes through the children depth first. Unless
    // includeInactive is set, an inactive object ends the search of its branch, but a disabled
    // component on an active object is still found.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->Children())
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform->Children())
            child->GetGameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Starts with this object itself and climbs to the root, without regard to whether the objects
    // are active.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go;) {
            if (T* t = go->GetComponent<T>()) return t;
            Transform* parent = go->_transform->Parent();
            go = parent ? parent->GetGameObject() : nullptr;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The first active object with this name, searched over loaded scenes.
    static GameObject* Find(std::string_view name);
    // Same walk as Find, so inactive objects are missed here too; the tag must match exactly,
    // including case.
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    // Private because a bare object has no transform yet; Create and CreateWith install one before
    // handing the object out.
    explicit GameObject(std::string name);
    void InstallTransform(std::unique_ptr<Transform> transform, Transform* parent);
    void Attach(std::unique_ptr<Component> component, uint8_t callbacks, int executionOrder);
    void UpdateActiveInHierarchy(bool parentActive);

    // The transform comes first, then the others in the order they were attached.
    std::vector<std::unique_ptr<Component>> _components;
    // Points into the list above and does not own the transform.
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;  // set on roots; children report their root's
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    // A stored result: own flag, parent's state and not being destroyed, all combined. Change it
    // through UpdateActiveInHierarchy, or components and children will not be told.
    bool _activeInHierarchy = true;
    bool _destroying = false;
    size_t _worldIndex = 0;
};

// Defined here because the body needs the full GameObject, which Component.h only declares. A
// component that is not attached finds nothing.
template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

// Destruction is deferred to the end of the frame, but the object stops receiving callbacks and every Ref to
// it reads as none at once.
void Destroy(GameObject* object);
void Destroy(Component* component);
void Destroy(GameObject* object, float delaySeconds);
void DestroyImmediate(GameObject* object);

// 32 named layers.
class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // Sets one bit per known name: "Default" and "UI", layers 0 and 5 by default, give 1 + 32 =
    // 33. Unknown names add nothing, so a mask of 0 can mean that no name was recognised.
    template <class... Names>
    static int GetMask(Names... names) {
        int mask = 0;
        for (std::string_view n : {std::string_view(names)...}) {
            int layer = NameToLayer(n);
            if (layer >= 0) mask |= 1 << layer;
        }
        return mask;
    }
    // Minus one has all 32 bits set, so it includes unnamed layers as well.
    static constexpr int EVERYTHING = -1;
};

}  // namespace nimbrel
