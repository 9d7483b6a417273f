#pragma once
// Loads and unloads scenes asynchronously, one load and one unload at a time (a load and an unload may
// overlap), makes each loaded scene the active one, and owns the map catalogue that decides what a game scene
// is. It also drives a flight's scene work from the menu state: the loading screen's fade-in loads the chosen
// map, the unloading screen's fade-in unloads it.
#include <functional>
#include <string>
#include <string_view>

#include "core/Maps.h"
#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"

namespace nimbrel {

class SceneLoadManager : public Singleton<SceneLoadManager> {
public:
    // Wait after an unload has finished, before its callback.
    static constexpr float TIME_TO_WAIT_AFTER_LOAD = 1.0f;

    // (scene name, is a game scene), at the end of every load or unload, after its callback.
    static inline Event<const std::string&, bool> OnSceneLoaded;
    static inline Event<const std::string&, bool> OnSceneUnloaded;

    const nimbrel::Maps& Maps() const { return _flyableScenesMobile; }
    void SetMaps(nimbrel::Maps maps) { _flyableScenesMobile = std::move(maps); }

    bool IsSceneLoading() const { return _loadRoutine.IsRunning(); }
    bool IsSceneUnloading() const { return _unloadRoutine.IsRunning(); }

    // The callback (may be none) runs once the scene is loaded and active.
    void LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode,
                   std::function<void()> sceneLoadedCallback = {});
    // The callback (may be none) runs 1 s after the unload has finished.
    void UnloadScene(const std::string& sceneName, std::function<void()> sceneUnloadedCallback = {});

    bool IsGameScene(std::string_view sceneName) const;
    bool IsGameSceneActive() const;
    void SetActiveScene(const std::string& sceneName);
    std::string GetActiveSceneName() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Initialize() override;

private:
    void OnTransitionInDone(MenuUIState state);
    void LoadChosenMap();
    void UnloadChosenMap();
    // `onFailed` runs when the operation cannot even start (an unknown scene, one that is not loaded).
    void StartLoad(const std::string& sceneName, LoadSceneMode mode, std::function<void()> onLoaded,
                   std::function<void()> onFailed);
    void StartUnload(const std::string& sceneName, std::function<void()> onUnloaded,
                     std::function<void()> onFailed);
    Routine LoadRoutine(std::string sceneName, LoadSceneMode mode, std::function<void()> onLoaded,
                        std::function<void()> onFailed);
    Routine UnloadRoutine(std::string sceneName, std::function<void()> onUnloaded,
                          std::function<void()> onFailed);

    nimbrel::Maps _flyableScenesMobile;
    RoutineHandle _loadRoutine;
    RoutineHandle _unloadRoutine;
    WaitForSeconds _waitForSecondsAfterLoad{TIME_TO_WAIT_AFTER_LOAD};
};

}  // namespace nimbrel
