/*
 * Runs scene loads and unloads as coroutines and ties them to the menu's transitions. A request
 * starts a routine that waits frame by frame for the engine's operation, frees its handle, runs
 * the caller's callback and then raises the event. The two handles are the busy flags: a second
 * load or unload is refused while its own handle runs. For a flight, the end of a menu transition
 * starts the work, and its callbacks request the next menu state, so the menu and the scenes drive
 * each other in turn.
 */
#include "core/SceneLoadManager.h"

#include "core/MenuUIManager.h"
#include "core/TrackManagerHooks.h"
#include "engine/core/Log.h"

namespace nimbrel {
void SceneLoadManager::Initialize() {
    Singleton::Initialize();
    _waitForSecondsAfterLoad = WaitForSeconds(TIME_TO_WAIT_AFTER_LOAD);
}

void SceneLoadManager::OnEnable() {
    // OnDisable removes this same pair of object and method, so the static event does not keep
    // calling a disabled manager.
    MenuUIManager::OnTransitionInDone.Add(this, &SceneLoadManager::OnTransitionInDone);
}

void SceneLoadManager::OnDisable() {
    MenuUIManager::OnTransitionInDone.Remove(this, &SceneLoadManager::OnTransitionInDone);
}

bool SceneLoadManager::IsGameScene(std::string_view sceneName) const {
    // A scene counts as a game scene exactly when the map catalogue has its name, so SetMaps
    // changes the answer.
    return _flyableScenesMobile.Find(sceneName) != nullptr;
}

bool SceneLoadManager::IsGameSceneActive() const {
    return IsGameScene(GetActiveSceneName());
}

void SceneLoadManager::SetActiveScene(const std::string& sceneName) {
    Scene* scene = SceneManager::GetSceneByName(sceneName);
    if (!scene) {
        Log::Error(Str("SceneLoadManager :: SetActiveScene :: Scene ", sceneName, " is not loaded!"));
        return;
    }
    SceneManager::SetActiveScene(scene);
}

std::string SceneLoadManager::GetActiveSceneName() const {
    Scene* active = SceneManager::GetActiveScene();
    return active ? active->Name() : std::string();
}

void SceneLoadManager::LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode,
                                 std::function<void()> sceneLoadedCallback) {
    StartLoad(sceneName, loadSceneMode, std::move(sceneLoadedCallback), {});
}

void SceneLoadManager::UnloadScene(const std::string& sceneName,
                                   std::function<void()> sceneUnloadedCallback) {
    StartUnload(sceneName, std::move(sceneUnloadedCallback), {});
}

void SceneLoadManager::StartLoad(const std::string& sceneName, LoadSceneMode mode,
                                 std::function<void()> onLoaded, std::function<void()> onFailed) {
    // A refused request runs neither callback, so the caller hears nothing beyond the log line.
    if (IsSceneLoading()) {
        Log::Warning("Can't load new scene because one loading is already in proggress...");
        return;
    }
    _loadRoutine = StartRoutine(LoadRoutine(sceneName, mode, std::move(onLoaded), std::move(onFailed)));
}

void SceneLoadManager::StartUnload(const std::string& sceneName, std::function<void()> onUnloaded,
                                   std::function<void()> onFailed) {
    if (IsSceneUnloading()) {
        Log::Warning("Can't unload new scene because one unloading is already in proggress...");
        return;
    }
    _unloadRoutine = StartRoutine(UnloadRoutine(sceneName, std::move(onUnloaded), std::move(onFailed)));
}

// The name and callbacks are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
Routine SceneLoadManager::LoadRoutine(std::string sceneName, LoadSceneMode mode,
                                      std::function<void()> onLoaded, std::function<void()> onFailed) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneName, mode);
    if (!operation) {
        // A scene that cannot be loaded must not refuse every later load.
        Log::Error(Str("SceneLoadManager :: LoadScene :: Scene ", sceneName, " could not be loaded!"));
        // The handle is freed before the callback so that the callback may start another load.
        _loadRoutine.Reset();
        if (onFailed) onFailed();
        co_return;
    }
    while (!operation->IsDone()) co_await NextFrame();
    while (operation->Progress() != 1.0f) co_await NextFrame();
    // The scene becomes active before the callback and the event, so objects made there can rely
    // on it.
    SetActiveScene(sceneName);
    // From here a new load may start, also from the callback.
    _loadRoutine.Reset();
    if (onLoaded) onLoaded();
    OnSceneLoaded.Invoke(sceneName, IsGameScene(sceneName));
}

Routine SceneLoadManager::UnloadRoutine(std::string sceneName, std::function<void()> onUnloaded,
                                        std::function<void()> onFailed) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::UnloadSceneAsync(sceneName);
    if (!operation) {
        Log::Error(Str("SceneLoadManager :: UnloadScene :: Scene ", sceneName, " could not be unloaded!"));
        _unloadRoutine.Reset();
        if (onFailed) onFailed();
        co_return;
    }
    while (!operation->IsDone()) co_await NextFrame();
    // The handle is still held during this wait, so IsSceneUnloading stays true and another unload
    // is refused until it ends.
    co_await _waitForSecondsAfterLoad;
    _unloadRoutine.Reset();
    if (onUnloaded) onUnloaded();
    OnSceneUnloaded.Invoke(sceneName, IsGameScene(sceneName));
}

void SceneLoadManager::OnTransitionInDone(MenuUIState state) {
    if (state == MenuUIState::LOADING_SCENE_SCREEN)
        LoadChosenMap();
    else if (state == MenuUIState::UNLOADING_SCENE_SCREEN)
        UnloadChosenMap();
}

void SceneLoadManager::LoadChosenMap() {
    TrackManagerHooks* tracks = TrackManagerHooks::Current();
    const Map* map = tracks ? tracks->ChosenMap() : nullptr;
    if (!map) {
        // Without a chosen map the loading screen would wait forever.
        Log::Error("SceneLoadManager :: OnTransitionInDone :: No map chosen to load!");
        MenuUIManager::RequestMenuUIState(MenuUIState::MAIN_MENU_SCREEN);
        return;
    }
    StartLoad(
        map->BuildSceneName, LoadSceneMode::ADDITIVE,
        [] {
            // The hooks are looked up again because frames have passed since the load began.
            // Success leads into the game; a failed generation asks for the unloading screen,
            // whose transition brings control back to UnloadChosenMap.
            if (TrackManagerHooks* hooks = TrackManagerHooks::Current())
                hooks->GenerateTrack(
                    [] { MenuUIManager::RequestMenuUIState(MenuUIState::IN_GAME_SCREEN); },
                    [] { MenuUIManager::RequestMenuUIState(MenuUIState::UNLOADING_SCENE_SCREEN); });
        },
        [] { MenuUIManager::RequestMenuUIState(MenuUIState::MAIN_MENU_SCREEN); });
}

void SceneLoadManager::UnloadChosenMap() {
    TrackManagerHooks* tracks = TrackManagerHooks::Current();
    const Map* map = tracks ? tracks->ChosenMap() : nullptr;
    // One closure serves all three endings: no map, an unload that could not start, and a finished
    // unload. It holds no captures and finds the hooks when it runs.
    auto tearDown = [] {
        if (TrackManagerHooks* hooks = TrackManagerHooks::Current()) {
            // Training is ended while the track still exists.
            hooks->EndTrainingProcess();
            hooks->DestroyTrack();
        }
        MenuUIManager::RequestMenuUIState(MenuUIState::MAIN_MENU_SCREEN);
    };
    if (!map) {
        Log::Error("SceneLoadManager :: OnTransitionInDone :: No map chosen to unload!");
        tearDown();
        return;
    }
    StartUnload(map->BuildSceneName, tearDown, tearDown);
}

}  // namespace nimbrel
