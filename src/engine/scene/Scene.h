#pragma once
// Scenes are built by named builder functions. Loads and unloads are asynchronous: they run at the start of a
// later frame and report done with progress exactly 1. One loaded scene is active and receives new root
// objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

enum class LoadSceneMode { SINGLE, ADDITIVE };

class Scene : public Object {
public:
    bool IsLoaded() const { return _loaded; }
    bool IsPersistent() const { return _persistent; }
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend struct SceneState;
    void AddRoot(GameObject* go) { _roots.push_back(go); }
    void RemoveRoot(GameObject* go);

    std::vector<GameObject*> _roots;
    bool _loaded = false;
    bool _persistent = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Builders are registered once per process (content registers them at start-up).
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(std::string_view name);

    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::SINGLE);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    // Loaded scenes in load order; the persistent area is not among them.
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // The area of objects that survive scene changes; searched after the loaded scenes.
    static Scene* PersistentScene();
    static void DontDestroyOnLoad(GameObject* object);

    // Every loaded scene's roots in order, then the persistent area's.
    static void ForEachRoot(const std::function<void(GameObject*)>& visit);
    // The same roots in the same order, for a visitor that neither creates nor destroys objects; stops at the
    // first root the visitor answers true for. Allocates nothing, so lookups can run every frame.
    static bool AnyRoot(bool (*visit)(GameObject* root, void* context), void* context);

    // Runs queued loads and unloads; the engine calls it at the start of each frame.
    static void ProcessPending();
};

// Searches loaded scenes (persistent area last), depth first in hierarchy order.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    std::function<void(GameObject*)> visit = [&](GameObject* go) {
        if (go->IsDestroying()) return;
        if (includeInactive || go->ActiveInHierarchy()) go->GetComponents(out);
        for (Transform* child : go->GetTransform()->Children()) visit(child->GetGameObject());
    };
    SceneManager::ForEachRoot(visit);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}
namespace detail {
template <class T>
T* FirstInHierarchy(GameObject* go, bool includeInactive) {
    if (go->IsDestroying()) return nullptr;
    if (includeInactive || go->ActiveInHierarchy())
        if (T* found = go->GetComponent<T>()) return found;
    for (Transform* child : go->GetTransform()->Children())
        if (T* found = FirstInHierarchy<T>(child->GetGameObject(), includeInactive)) return found;
    return nullptr;
}
}  // namespace detail

// The first object FindObjectsOfType would list, without building the list: managers look themselves up
// every frame while they are missing, and that must not allocate.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    struct Search {
        bool includeInactive;
        T* found;
    } search{includeInactive, nullptr};
    SceneManager::AnyRoot(
        [](GameObject* root, void* context) {
            auto* s = static_cast<Search*>(context);
            s->found = detail::FirstInHierarchy<T>(root, s->includeInactive);
            return s->found != nullptr;
        },
        &search);
    return search.found;
}

// Templates: named builders of object hierarchies.
class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;
    using RootFactory = std::function<GameObject*(std::string name, Transform* parent)>;
    static void Register(const std::string& name, Builder builder);
    // A template whose root carries a Transform subclass (a UI rectangle, say).
    template <class TTransform>
    static void RegisterWith(const std::string& name, Builder builder) {
        Register(name, std::move(builder), [](std::string n, Transform* parent) {
            return GameObject::CreateWith<TTransform>(std::move(n), parent);
        });
    }
    static void Register(const std::string& name, Builder builder, RootFactory rootFactory);
    static bool Exists(std::string_view name);
};

// Builds a copy of a template, named like it, under the parent; its components' Awake and OnEnable run
// inside.
GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Groups object creation so every component of a hierarchy exists before the first Awake runs.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace nimbrel
