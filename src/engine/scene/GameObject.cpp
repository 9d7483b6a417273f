/*
 * Builds game objects, spreads activation through the tree, searches it and maps layer names to
 * numbers. Creation installs the transform first, registers the object with the world and hangs it
 * under a parent or in a scene; other components follow through Attach. Activation runs from
 * parent to child and calls the world for each component whose object changes state. The Destroy
 * functions pass the work on to the world.
 */
#include "engine/scene/GameObject.h"

#include <array>
#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/World.h"

namespace nimbrel {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
}

GameObject::~GameObject() {
    // Free components after the transform has no more children to point at; transform last.
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    go->InstallTransform(std::make_unique<Transform>(), parent);
    return go;
}

// The transform bypasses Attach, so its awoken and enabled flags are set by hand here. It must be
// the first entry in the component list, because the destructor relies on it being freed last.
void GameObject::InstallTransform(std::unique_ptr<Transform> transform, Transform* parent) {
    World& world = TheWorld();
    world.Register(this);
    _transform = transform.get();
    _transform->_gameObject = this;
    _transform->_awoken = true;
    _transform->_enabledCalled = true;
    _components.push_back(std::move(transform));
    if (parent) {
        _transform->_parent = parent;
        parent->_children.push_back(_transform);
        // Taken over before other components are attached, so an object created under an inactive
        // parent starts inactive although its own flag is true.
        _activeInHierarchy = parent->GetGameObject()->ActiveInHierarchy();
        _layer = 0;
    } else {
        // Only the root branch stores a scene; GetScene climbs to the root to read it.
        _scene = Engine::Current().Scenes().TargetForNewRoot();
        _scene->AddRoot(this);
    }
    // Transforms that derive their pose from the parent (UI rectangles) place themselves now.
    if (parent) parent->OnHierarchyChanged();
    _transform->OnHierarchyChanged();
}

// The owner, hook bits and order must be in place before the world hears of the component in the
// last line. By then the object's list owns it, so the raw pointer stays valid after the move.
void GameObject::Attach(std::unique_ptr<Component> component, uint8_t callbacks, int executionOrder) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_callbacks = callbacks;
    c->_executionOrder = executionOrder;
    c->SetName(Name());
    _components.push_back(std::move(component));
    TheWorld().OnComponentAttached(c);
}

Scene* GameObject::GetScene() const {
    const Transform* t = _transform;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject()->_scene;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroying) return;
    // The object's own wish is kept even under an inactive parent. In that case the effective
    // state stays false, no hook runs, and the flag takes effect once the parent is activated.
    _activeSelf = active;
    Transform* parent = _transform->Parent();
    UpdateActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroying;
    // An unchanged state ends the walk for this whole branch. For example, a child switched off by
    // itself stays inactive when its parent turns on, and its descendants are not visited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    World& world = TheWorld();
    // Index loops: hooks may add components or children while we walk.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (now)
            world.Activate(c);
        else
            world.Deactivate(c);
        // The nested call has already carried the newer state through the components and children,
        // so going on would apply an outdated one.
        if (_activeInHierarchy != now) return;  // a hook flipped us back
    }
    auto& children = _transform->_children;
    for (size_t i = 0; i < children.size(); ++i) children[i]->GetGameObject()->UpdateActiveInHierarchy(now);
}

void GameObject::SetLayer(int layer) {
    // Layers serve as bit positions in a 32-bit mask, so 0 to 31 are accepted; anything else
    // leaves the old layer.
    if (layer < 0 || layer >= LayerMask::LAYER_COUNT) {
        Log::Error(Str("GameObject :: SetLayer :: layer ", layer, " out of range"));
        return;
    }
    _layer = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform->Children()) child->GetGameObject()->SetLayerRecursively(layer);
}

namespace {
// Tests an object before its children and finishes one branch before the next. An inactive or
// dying object hides its whole subtree.
GameObject* FindInTree(GameObject* go, const std::function<bool(GameObject*)>& match) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return nullptr;
    if (match(go)) return go;
    for (Transform* child : go->GetTransform()->Children())
        if (GameObject* found = FindInTree(child->GetGameObject(), match)) return found;
    return nullptr;
}
GameObject* FindFirst(const std::function<bool(GameObject*)>& match) {
    GameObject* result = nullptr;
    SceneManager::ForEachRoot([&](GameObject* root) {
        // The callback has no way to end the walk, so later roots are skipped once there is a
        // match.
        if (!result) result = FindInTree(root, match);
    });
    return result;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([name](GameObject* go) { return go->Name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([tag](GameObject* go) { return go->CompareTag(tag); });
}

void Destroy(GameObject* object) {
    if (object) TheWorld().DestroyObject(object);
}
void Destroy(Component* component) {
    if (!component) return;
    // A transform cannot be removed by itself, since the object's other methods use it unchecked;
    // the whole object goes instead.
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Destroy(t->GetGameObject());
        return;
    }
    TheWorld().DestroyComponent(component);
}
void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // The deadline is on the engine clock: a delay of 2 at time 12.5 gives 14.5. Step passes the
    // same clock to FlushDestroyed.
    TheWorld().ScheduleDestroy(object, Engine::Current().GetClock().time + delaySeconds);
}
void DestroyImmediate(GameObject* object) {
    if (object) TheWorld().DestroyObjectImmediate(object);
}

namespace {
// Built on first use and shared by all engines. Layers without a name here hold an empty string.
std::array<std::string, LayerMask::LAYER_COUNT>& LayerNames() {
    static std::array<std::string, LayerMask::LAYER_COUNT> names = [] {
        std::array<std::string, LayerMask::LAYER_COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& names = LayerNames();
    // Unnamed layers are skipped, so an empty name yields -1 and not the first free layer. If two
    // layers share a name, the lower number wins.
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return LayerNames()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) return;
    LayerNames()[layer] = std::move(name);
}

}  // namespace nimbrel
