#include "core/ApplicationManager.h"

#include "core/GamePauseHook.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "core/TrackManagerHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

void ApplicationManager::Initialize() {
    Singleton::Initialize();
    // Code below the application (the drone's spawn and placement) asks whether the flight is paused this
    // way.
    GamePauseHook::Install([] {
        ApplicationManager* application = Instance();
        return application && application->IsPaused();
    });
}

void ApplicationManager::Cleanup() {
    GamePauseHook::Install({});
}

void ApplicationManager::OnEnable() {
    MenuUIManager::OnMenuUIStateChanged.Add(this, &ApplicationManager::OnMenuUIStateChanged);
}

void ApplicationManager::OnDisable() {
    MenuUIManager::OnMenuUIStateChanged.Remove(this, &ApplicationManager::OnMenuUIStateChanged);
}

void ApplicationManager::OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState) {
    _isGame = newState == MenuUIState::IN_GAME_SCREEN;
    if (oldState == MenuUIState::IN_GAME_SCREEN && newState == MenuUIState::IN_GAME_MENU_SCREEN) {
        _isPaused = true;
    } else if (newState == MenuUIState::IN_GAME_SCREEN || newState == MenuUIState::RESTART_SCENE_SCREEN ||
               newState == MenuUIState::TRAINING_IN_GAME_MENU_SCREEN) {
        _isPaused = false;
    } else if (oldState == MenuUIState::UNLOADING_SCENE_SCREEN && newState == MenuUIState::MAIN_MENU_SCREEN) {
        _isPaused = false;
    }
    if (_isPaused == _isPausedPreviousCheck) return;
    _isPausedPreviousCheck = _isPaused;
    if (_isPaused)
        OnGamePaused.Invoke();
    else
        OnGameUnaused.Invoke();
}

bool ApplicationManager::CanRestart() const {
    SceneLoadManager* scenes = SceneLoadManager::Instance();
    MenuUIManager* menu = MenuUIManager::Instance();
    if (!scenes || !menu) return false;
    if (!scenes->IsGameSceneActive() || scenes->IsSceneLoading() || scenes->IsSceneUnloading()) return false;
    if (menu->IsTransitionInProgress()) return false;
    // The map becomes active while its track is still being built; the loading screen stays until it stands,
    // and a restart before then would put the drone at a start pose that does not exist yet.
    if (menu->CurrentMenuUIState() == MenuUIState::LOADING_SCENE_SCREEN) return false;
    // The track manager carries the restart out, and drops it while no track stands: the caller hears so.
    const TrackManagerHooks* tracks = TrackManagerHooks::Current();
    return !tracks || tracks->CanRestartTrack();
}

bool ApplicationManager::RestartGameScene() {
    if (!CanRestart()) {
        Log::Error("Can't restart! Game scene is not active!");
        return false;
    }
    OnGameSceneRestart.Invoke();
    return true;
}

void ApplicationManager::QuitApplication() {
    // Highscore, ghost and settings writes still running would leave their files half-written.
    PendingWorkers::JoinAll();
    Application::Quit();
}

void ApplicationManager::SetOriginalScreenResolution(Vector2 resolution) {
    if (_originalScreenResolution.x == 0 || _originalScreenResolution.y == 0)
        _originalScreenResolution = resolution;
}

void ApplicationManager::Update() {
    if (Input::GetKeyDown(_keycodeRestartGameScene)) RestartGameScene();
}

void ApplicationManager::LateUpdate() {
    SampleFrameRate();
}

void ApplicationManager::SampleFrameRate() {
    const float frameTime = Time::DeltaTime();
    // The engine guarantees a positive frame time; a zero one would put infinity into the average for 30
    // frames.
    if (!(frameTime > 0)) return;
    _fpsSampleList[static_cast<size_t>(_fpsSampleNext)] = 1.0f / frameTime;
    _fpsSampleNext = (_fpsSampleNext + 1) % FPS_SAMPLE_COUNT;
    if (_fpsSampleCount < FPS_SAMPLE_COUNT) ++_fpsSampleCount;
}

float ApplicationManager::AverageFPSCount() const {
    if (_fpsSampleCount == 0) return 0;
    // Oldest first, as the samples were taken.
    const int oldest = (_fpsSampleNext - _fpsSampleCount + FPS_SAMPLE_COUNT) % FPS_SAMPLE_COUNT;
    float sum = 0;
    for (int i = 0; i < _fpsSampleCount; ++i)
        sum += _fpsSampleList[static_cast<size_t>((oldest + i) % FPS_SAMPLE_COUNT)];
    return sum / static_cast<float>(_fpsSampleCount);
}

}  // namespace nimbrel
