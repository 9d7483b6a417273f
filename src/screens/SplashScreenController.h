#pragma once
// Drives start-up on the splash screen, from the first frame to the main menu: the data check (and download),
// the background scene, the menu scene, the track buttons, the settings verification; then it leaves for the
// main menu once the splash video has ended or the user pressed a key or touched the screen. A progress line
// names the running step; afterwards a blinking label invites a touch. A failed data check stops the spinner,
// names the failure on the progress line and opens a warning over the splash, which Return or Escape close
// (the menu's focus controller is not there yet); start-up goes no further. An update that failed while
// older data is on the device is announced with one message window on the way to the menu.
#include <functional>
#include <string>

#include "core/MenuUIState.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class GameObject;
class Localize;
class Text;
class VideoPlayer;

class SplashScreenController : public Component {
public:
    // Scene wiring.
    void SetLoadingAnimation(GameObject* animation) { _loadingAnimation = animation; }
    void SetTexts(Text* anyKey, Localize* localizeAnyKey, Text* loadingProgress);
    void SetSceneNames(std::string splash, std::string background, std::string menu);
    void SetBlinkColors(Color fullyVisible, Color halfVisible);
    void SetBlinkCurve(AnimationCurve curve) { _animationCurveBlink = std::move(curve); }
    void SetBlinkDuration(float seconds) { _blinkDuration = seconds; }
    void SetTerms(std::string touchTheScreen, std::string downloadingSimData,
                  std::string initializingBackground, std::string initializingMenu,
                  std::string generatingButtons, std::string verifyingData, std::string failedToDownload);
    // The progress line after a failure (no network, an error answer, a refused package) and the message of
    // the window that announces a start with the old data.
    void SetFailureTerms(std::string noNetwork, std::string serverError, std::string refusedPackage,
                         std::string updateFailed);
    // Connects the video's end-of-clip event.
    void SetVideoPlayer(VideoPlayer* player);

    bool IsFilesVerified() const { return _isFilesVerified; }
    bool IsVideoDone() const { return _isVideoDone; }
    bool IsAnyKey() const { return _isAnyKey; }
    bool IsFailed() const { return _isFailed; }

    // The splash video's end-of-clip event.
    void LoopPointReached(VideoPlayer* source);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::function<void()> Guarded(void (SplashScreenController::*step)());
    void SetProgress(const std::string& term);
    void OnSimDataReady();
    void OnSimDataFailed();
    void OnBackgroundLoaded();
    void OnMenuLoaded();
    void LoadNextScene(const char* caller, const std::string& progressTerm, const std::string& scene,
                       void (SplashScreenController::*loaded)());
    void Subscribe(bool subscribe);
    void OnTrackButtonsCreated();
    void OnFileVerificationCompleted();
    void OnTransitionOutDone(MenuUIState state);
    void OnMessageWindowShown();
    void TryToLeave();
    void ShowFailure();
    void CloseFailureWindowOnKey();
    Routine Blink();

    Ref<GameObject> _loadingAnimation;
    Ref<Text> _textAnyKey;
    Ref<Localize> _localizeAnyKey;
    Ref<Text> _textLoadingProgress;
    std::string _sceneSplashScreen;
    std::string _sceneBackground;
    std::string _sceneMenu;
    Color _colorFullyVisible{1, 1, 1, 1};
    Color _colorHalfVisible{1, 1, 1, 0.5f};
    AnimationCurve _animationCurveBlink;
    float _blinkDuration = 2.0f;
    std::string _termTouchTheScreen;
    std::string _termDownloadingSimData;
    std::string _termInitializingBackground;
    std::string _termInitializingMenu;
    std::string _termGeneratingButtons;
    std::string _termVeriyingData;
    std::string _termFailedToDownload;
    std::string _termFailedNoNetwork;
    std::string _termFailedServerError;
    std::string _termFailedRefusedPackage;
    std::string _termUpdateFailed;
    bool _isFailed = false;
    bool _isFilesVerified = false;
    bool _isVideoDone = false;
    bool _isAnyKey = false;

    Ref<VideoPlayer> _videoPlayer;
    RoutineHandle _blink;
};

}  // namespace nimbrel
