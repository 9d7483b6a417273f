/*
 * Keeps the registries of scene and template builders and carries out scene loads, unloads and
 * instantiation. Builders live in process-wide maps, while loaded scenes, the active scene and the
 * queue belong to the current engine. Load and unload requests are only queued with an operation
 * object; ProcessPending later runs them in order and completes each operation after its work.
 * While a builder runs, its scene is the target for new roots, and a construction scope spans the
 * creation of the whole hierarchy.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/World.h"

namespace nimbrel {
namespace {
// A local static is created on first use, so registration also works from other files' static
// initialisers. The transparent comparator allows lookup by string_view without making a string.
std::map<std::string, SceneManager::Builder, std::less<>>& SceneBuilders() {
    static std::map<std::string, SceneManager::Builder, std::less<>> builders;
    return builders;
}
struct TemplateEntry {
    Templates::Builder builder;
    // Empty for ordinary templates; Build then creates a plain GameObject as the root.
    Templates::RootFactory rootFactory;
};
std::map<std::string, TemplateEntry, std::less<>>& TemplateBuilders() {
    static std::map<std::string, TemplateEntry, std::less<>> builders;
    return builders;
}
SceneState& State() {
    return Engine::Current().Scenes();
}
}  // namespace

void Scene::RemoveRoot(GameObject* go) {
    std::erase(_roots, go);
}

// The persistent scene is kept out of the loaded list, so a SINGLE load, which empties that list,
// leaves it alone.
SceneState::SceneState() {
    persistent = std::make_unique<Scene>();
    persistent->SetName("DontDestroyOnLoad");
    persistent->_loaded = true;
    persistent->_persistent = true;
}

SceneState::~SceneState() = default;

// The scene being built wins over the active one: if B loads additively while A is active, roots
// made by B's builder go to B.
Scene* SceneState::TargetForNewRoot() {
    if (building) return building;
    if (active) return active;
    // Objects made before any scene was loaded go to an implicit scene, as in an empty application.
    auto scene = std::make_unique<Scene>();
    scene->SetName("Untitled");
    scene->_loaded = true;
    active = scene.get();
    // The implicit scene is an ordinary loaded one, so the next SINGLE load unloads it too.
    loaded.push_back(std::move(scene));
    return active;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    SceneBuilders()[name] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return SceneBuilders().contains(name);
}

// Checking the name here lets ProcessPending use the builder without a test, as registrations are
// never removed. Awaiting the null result of a failed call ends at once, because WaitForOperation
// treats null as done.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error(Str("SceneManager :: LoadSceneAsync :: no scene named '", name, "'"));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    State().pending.push_back({SceneOperation::Kind::LOAD, name, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // A scene whose load is still queued is not in the list yet, so asking to unload it fails
    // here.
    if (!GetSceneByName(name)) {
        Log::Error(Str("SceneManager :: UnloadSceneAsync :: scene '", name, "' is not loaded"));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The mode is a filler; ProcessPending doesn't read it for unloads.
    State().pending.push_back({SceneOperation::Kind::UNLOAD, name, LoadSceneMode::ADDITIVE, op});
    return op;
}

int SceneManager::SceneCount() {
    return static_cast<int>(State().loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& loaded = State().loaded;
    if (index < 0 || index >= static_cast<int>(loaded.size())) return nullptr;
    return loaded[index].get();
}

// When the same scene was loaded additively twice, the one loaded first is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : State().loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() {
    return State().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsLoaded() || scene->IsPersistent()) {
        Log::Error("SceneManager :: SetActiveScene :: the scene is not loaded");
        return false;
    }
    State().active = scene;
    return true;
}

Scene* SceneManager::PersistentScene() {
    return State().persistent.get();
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scene membership is kept by roots, so passing a child moves its whole hierarchy.
    Transform* root = object->GetTransform()->Root();
    GameObject* go = root->GetGameObject();
    Scene* persistent = PersistentScene();
    // Leaving early keeps a repeated call from listing the root twice.
    if (go->_scene == persistent) return;
    if (go->_scene) go->_scene->RemoveRoot(go);
    go->_scene = persistent;
    persistent->AddRoot(go);
}

void SceneManager::ForEachRoot(const std::function<void(GameObject*)>& visit) {
    SceneState& state = State();
    // Indexing rather than iterators, so a visitor that makes the scene list grow doesn't break
    // the loop.
    for (size_t i = 0; i < state.loaded.size(); ++i) {
        // Copy: a visitor may create or destroy roots.
        std::vector<GameObject*> roots = state.loaded[i]->_roots;
        for (GameObject* go : roots) visit(go);
    }
    std::vector<GameObject*> roots = state.persistent->_roots;
    for (GameObject* go : roots) visit(go);
}

bool SceneManager::AnyRoot(bool (*visit)(GameObject*, void*), void* context) {
    SceneState& state = State();
    for (const auto& scene : state.loaded)
        for (GameObject* go : scene->_roots)
            if (visit(go, context)) return true;
    for (GameObject* go : state.persistent->_roots)
        if (visit(go, context)) return true;
    return false;
}

void SceneState::Unload(Scene* scene) {
    // Cleared before anything is destroyed, so SetActiveScene refuses this scene from code that
    // runs during the teardown.
    scene->_loaded = false;
    // A copy, since the scene's own list may change as its roots are destroyed.
    std::vector<GameObject*> roots = scene->RootObjects();
    for (GameObject* go : roots) DestroyImmediate(go);
    auto it = std::find_if(loaded.begin(), loaded.end(), [scene](auto& s) { return s.get() == scene; });
    // Holds the scene until the function returns, so it outlives its removal from the list. With
    // A, B and C loaded and B active, unloading B makes A active.
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded.erase(it);
    // The lowest-index loaded scene takes over, never the one just unloaded.
    if (active == scene) active = loaded.empty() ? nullptr : loaded.front().get();
}

// Operations queued by a builder or a destroy hook while this runs are handled in the same call,
// since the loop goes on until the queue is empty.
void SceneManager::ProcessPending() {
    SceneState& state = State();
    while (!state.pending.empty()) {
        // Taken off the queue before it runs, because the work may append to the queue.
        SceneOperation op = std::move(state.pending.front());
        state.pending.pop_front();
        if (op.kind == SceneOperation::Kind::UNLOAD) {
            if (Scene* scene = GetSceneByName(op.name)) state.Unload(scene);
            // Completes even if the scene is already gone, so two queued unloads of one scene both
            // release their waiters.
            op.operation->Complete();
            continue;
        }
        if (op.mode == LoadSceneMode::SINGLE)
            while (!state.loaded.empty()) state.Unload(state.loaded.back().get());
        auto scene = std::make_unique<Scene>();
        scene->SetName(op.name);
        scene->_loaded = true;
        Scene* raw = scene.get();
        // Listed, marked loaded and, where it applies, made active before its builder runs, so
        // lookups from the builder already find it.
        state.loaded.push_back(std::move(scene));
        if (!state.active || op.mode == LoadSceneMode::SINGLE) state.active = raw;
        auto builder = SceneBuilders().find(op.name);
        {
            Scene* previous = state.building;
            state.building = raw;
            ConstructionScope scope;
            builder->second(*raw);
            state.building = previous;
        }
        // Completed after the block closes, so the construction scope has ended before anyone sees
        // the operation as done.
        op.operation->Complete();
    }
}

ConstructionScope::ConstructionScope() {
    TheWorld().BeginConstruction();
}
// Ending in the destructor keeps begin and end paired even if a builder throws.
ConstructionScope::~ConstructionScope() {
    TheWorld().EndConstruction();
}

void Templates::Register(const std::string& name, Builder builder) {
    Register(name, std::move(builder), nullptr);
}

void Templates::Register(const std::string& name, Builder builder, RootFactory rootFactory) {
    TemplateBuilders()[name] = TemplateEntry{std::move(builder), std::move(rootFactory)};
}

bool Templates::Exists(std::string_view name) {
    return TemplateBuilders().contains(name);
}

namespace {
// Position and rotation come together or not at all: only position is tested before both are read.
GameObject* Build(std::string_view templateName, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    auto it = TemplateBuilders().find(templateName);
    if (it == TemplateBuilders().end()) {
        Log::Error(Str("Instantiate :: no template named '", templateName, "'"));
        return nullptr;
    }
    ConstructionScope scope;
    // The reference survives a builder registering further templates, since std::map doesn't move
    // its entries.
    const TemplateEntry& entry = it->second;
    GameObject* root = entry.rootFactory ? entry.rootFactory(std::string(templateName), parent)
                                         : GameObject::Create(std::string(templateName), parent);
    // Placed before the builder runs, so the builder already sees the root where the caller wants
    // it.
    if (position) root->GetTransform()->SetPositionAndRotation(*position, *rotation);
    entry.builder(*root);
    return root;
}
}  // namespace

GameObject* Instantiate(std::string_view templateName, Transform* parent) {
    return Build(templateName, parent, nullptr, nullptr);
}

GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Build(templateName, parent, &position, &rotation);
}

}  // namespace nimbrel
