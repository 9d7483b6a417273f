#pragma once
// Application-wide facts derived from the menu state: whether a flight runs and whether it is paused
// (announced only when the flag changes), the single gate for restarting a run, a frame-rate average over the
// last 30 frames, the display's widest resolution, and quitting.
//
// Pausing does not stop engine time: the listeners of OnGamePaused freeze the drone and the race clocks.
#include <array>
#include <string>

#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace nimbrel {

class ApplicationManager : public Singleton<ApplicationManager> {
public:
    // The reference canvas size of the screens.
    static constexpr float REFERENT_CANVAS_WIDTH = 2400;
    static constexpr float REFERENT_CANVAS_HEIGHT = 1080;
    static constexpr int FPS_SAMPLE_COUNT = 30;

    static inline Event<> OnGamePaused;
    static inline Event<> OnGameUnaused;
    // A restart request was accepted.
    static inline Event<> OnGameSceneRestart;

    bool IsPaused() const { return _isPaused; }
    // The last state change entered IN_GAME_SCREEN.
    bool IsGame() const { return _isGame; }
    // Mean of the frame-rate samples kept; 0 before the first frame has ended.
    float AverageFPSCount() const;
    int FpsSampleCount() const { return _fpsSampleCount; }

    // Stored only while either coordinate is still 0, so the first value stays for the run.
    Vector2 OriginalScreenResolution() const { return _originalScreenResolution; }
    void SetOriginalScreenResolution(Vector2 resolution);

    // Every restart request (key, pause menu, reset button and switch, map-bound walls) comes here. Accepted
    // while a game scene is active and its track stands, and no scene load, unload or screen fade runs; the
    // answer tells a caller that waits for its restart whether one is coming.
    bool RestartGameScene();
    // Whether RestartGameScene would accept now; asks without logging.
    bool CanRestart() const;
    // Ends the application after this frame, once the user-file writes still running have finished; nothing
    // new is saved.
    void QuitApplication();

    void SetKeycodeRestartGameScene(KeyCode key) { _keycodeRestartGameScene = key; }

    void OnMenuUIStateChanged(MenuUIState oldState, MenuUIState newState);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

protected:
    void Initialize() override;
    void Cleanup() override;

private:
    void SampleFrameRate();

    KeyCode _keycodeRestartGameScene = KeyCode::R;
    bool _isGame = false;
    bool _isPaused = false;
    bool _isPausedPreviousCheck = false;
    Vector2 _originalScreenResolution{0, 0};
    // A ring of the latest samples, so the frame loop never allocates.
    std::array<float, FPS_SAMPLE_COUNT> _fpsSampleList{};
    int _fpsSampleCount = 0;
    int _fpsSampleNext = 0;
};

}  // namespace nimbrel
