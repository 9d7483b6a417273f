/*
 * Runs start-up as a chain in which each finished step starts the next. Start asks for the data
 * check, its success loads the background scene and then the menu scene, and from there static
 * events take over: the track buttons being created starts the settings verification, and its
 * completion opens the way out. TryToLeave is the single gate to the main menu and is tried
 * whenever one of its flags is set. The splash scene is unloaded after its transition out has
 * finished. If a manager needed for a step is absent, the error is logged and the chain stops
 * there.
 */
#include "screens/SplashScreenController.h"

#include <algorithm>
#include <iterator>

#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "core/SimDataDownloader.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/UINavigationController.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {
namespace {
// The keys that close the start-up failure warning.
constexpr KeyCode FAILURE_WINDOW_KEYS[] = {KeyCode::RETURN, KeyCode::KEYPAD_ENTER, KeyCode::ESCAPE};
}  // namespace

// Call this before Awake, which sets the starting text, visibility and term of these labels.
void SplashScreenController::SetTexts(Text* anyKey, Localize* localizeAnyKey, Text* loadingProgress) {
    _textAnyKey = anyKey;
    _localizeAnyKey = localizeAnyKey;
    _textLoadingProgress = loadingProgress;
}

// The three names share one type, so a swapped pair compiles. The splash name is used for
// unloading and the other two for loading.
void SplashScreenController::SetSceneNames(std::string splash, std::string background, std::string menu) {
    _sceneSplashScreen = std::move(splash);
    _sceneBackground = std::move(background);
    _sceneMenu = std::move(menu);
}

// The blink reads both colours anew on each frame, so a change also takes effect while the label
// is blinking.
void SplashScreenController::SetBlinkColors(Color fullyVisible, Color halfVisible) {
    _colorFullyVisible = fullyVisible;
    _colorHalfVisible = halfVisible;
}

// The touch term is read once, in Awake, and must be set by then. The others are looked up when
// their step begins.
void SplashScreenController::SetTerms(std::string touchTheScreen, std::string downloadingSimData,
                                      std::string initializingBackground, std::string initializingMenu,
                                      std::string generatingButtons, std::string verifyingData,
                                      std::string failedToDownload) {
    _termTouchTheScreen = std::move(touchTheScreen);
    _termDownloadingSimData = std::move(downloadingSimData);
    _termInitializingBackground = std::move(initializingBackground);
    _termInitializingMenu = std::move(initializingMenu);
    _termGeneratingButtons = std::move(generatingButtons);
    _termVeriyingData = std::move(verifyingData);
    _termFailedToDownload = std::move(failedToDownload);
}

void SplashScreenController::SetFailureTerms(std::string noNetwork, std::string serverError,
                                             std::string refusedPackage, std::string updateFailed) {
    _termFailedNoNetwork = std::move(noNetwork);
    _termFailedServerError = std::move(serverError);
    _termFailedRefusedPackage = std::move(refusedPackage);
    _termUpdateFailed = std::move(updateFailed);
}

void SplashScreenController::SetVideoPlayer(VideoPlayer* player) {
    // The old player is released before the reference is overwritten; otherwise the end of its
    // clip would still count as the end of the video. Passing null just disconnects, and passing
    // the same player again leaves one connection.
    if (VideoPlayer* old = _videoPlayer.Get()) old->LoopPointReached.Remove(this);
    _videoPlayer = player;
    if (player) player->LoopPointReached.Add(this, [this](VideoPlayer* source) { LoopPointReached(source); });
}

void SplashScreenController::Awake() {
    // The invitation stays hidden until the files are verified, because a touch cannot open the
    // menu before that.
    if (Text* label = _textAnyKey.Get()) label->GetGameObject()->SetActive(false);
    if (Text* progress = _textLoadingProgress.Get()) {
        progress->SetText("");
        progress->GetGameObject()->SetActive(true);
    }
    if (Localize* localize = _localizeAnyKey.Get()) localize->SetTerm(_termTouchTheScreen);
}

void SplashScreenController::OnEnable() {
    Subscribe(true);
}

void SplashScreenController::OnDisable() {
    Subscribe(false);
}

// These events are static and outlive the component, so the same list serves for connecting and
// releasing. While the component is disabled it hears none of them, and a track button event
// missed that way would leave start-up waiting.
void SplashScreenController::Subscribe(bool subscribe) {
    using Splash = SplashScreenController;
    ChooseTrackButtonListener::OnTrackButtonsCreated.Hook(this, &Splash::OnTrackButtonsCreated, subscribe);
    SettingsManager::OnFileVerificationCompleted.Hook(this, &Splash::OnFileVerificationCompleted, subscribe);
    MenuUIManager::OnTransitionOutDone.Hook(this, &Splash::OnTransitionOutDone, subscribe);
    MessageWindowManager::OnMessageWindowShown.Hook(this, &Splash::OnMessageWindowShown, subscribe);
}

void SplashScreenController::OnDestroy() {
    // The video event is tied to a player object rather than to being enabled, so it is released
    // here and not in Subscribe.
    if (VideoPlayer* player = _videoPlayer.Get()) player->LoopPointReached.Remove(this);
}

void SplashScreenController::Start() {
    SimDataDownloader* downloader = SimDataDownloader::Instance();
    // A missing downloader takes the same path as a failed check. With no problem to read, the
    // general failure term is shown.
    if (!downloader) {
        Log::Error("SplashScreenController :: Start :: there is no SimDataDownloader");
        OnSimDataFailed();
        return;
    }
    // The downloader and the scene loader may outlive this component, so their callbacks check it is there.
    downloader->StartChecking(Guarded(&SplashScreenController::OnSimDataReady),
                              Guarded(&SplashScreenController::OnSimDataFailed),
                              [this] { SetProgress(_termDownloadingSimData); });
}

void SplashScreenController::Update() {
    // After a failure a key can do no more than close the warning: returning here keeps it from
    // counting as a wish to leave.
    if (_isFailed) {
        CloseFailureWindowOnKey();
        return;
    }
    bool anyDown = Input::AnyKeyDown() || Input::GetMouseButtonDown(MouseButton::LEFT) ||
                   Input::GetMouseButtonDown(MouseButton::RIGHT) ||
                   Input::GetMouseButtonDown(MouseButton::MIDDLE);
    // Only a touch that starts in this frame counts, not a finger resting on the screen. With one
    // touch moving and a second just begun, the loop ends with true at index 1.
    for (int i = 0; !anyDown && i < Input::TouchCount(); ++i)
        anyDown = Input::GetTouch(i).Phase == TouchPhase::BEGAN;
    if (!anyDown) return;
    // The press is remembered, so one made during loading skips the rest of the video as soon as
    // the files are verified.
    _isAnyKey = true;
    TryToLeave();
}

void SplashScreenController::LoopPointReached(VideoPlayer*) {
    _isVideoDone = true;
    TryToLeave();
}

// Wraps a member function in a callback that holds a Ref instead of a bare pointer. If the
// component is gone when the callback runs, Get() yields null and the step is skipped.
std::function<void()> SplashScreenController::Guarded(void (SplashScreenController::*step)()) {
    return [self = Ref<SplashScreenController>(this), step] {
        if (SplashScreenController* controller = self.Get()) (controller->*step)();
    };
}

void SplashScreenController::SetProgress(const std::string& term) {
    if (Text* progress = _textLoadingProgress.Get()) progress->SetText(LocalizationManager::Translate(term));
}

void SplashScreenController::OnSimDataReady() {
    SimDataDownloader* downloader = SimDataDownloader::Instance();
    if (downloader && downloader->KeptOldData()) {
        // Held back like any window, so it waits for the main menu instead of holding up start-up.
        if (MessageWindowManager* windows = MessageWindowManager::Instance())
            windows->Show(MessageWindowParams::Warning(_termUpdateFailed).Build());
        else
            Log::Error("SplashScreenController :: OnSimDataReady :: there is no MessageWindowManager");
    }
    // Reached with fresh data and with kept old data alike, since a failed update is announced but
    // does not stop start-up.
    LoadNextScene("OnSimDataReady", _termInitializingBackground, _sceneBackground,
                  &SplashScreenController::OnBackgroundLoaded);
}

void SplashScreenController::OnSimDataFailed() {
    // Nothing sets this back to false, so from here on Update handles just the keys of the failure
    // window.
    _isFailed = true;
    if (GameObject* animation = _loadingAnimation.Get()) animation->SetActive(false);
    const SimDataDownloader* downloader = SimDataDownloader::Instance();
    // The switch names each problem and has no default, so a newly added one needs its own case or
    // the progress line keeps its previous text. NONE also covers the missing downloader.
    switch (downloader ? downloader->LastProblem() : SimDataDownloader::Problem::NONE) {
        case SimDataDownloader::Problem::NO_NETWORK:
            SetProgress(_termFailedNoNetwork);
            break;
        case SimDataDownloader::Problem::SERVER_ERROR:
            SetProgress(_termFailedServerError);
            break;
        case SimDataDownloader::Problem::REFUSED_PACKAGE:
            SetProgress(_termFailedRefusedPackage);
            break;
        case SimDataDownloader::Problem::NONE:
            SetProgress(_termFailedToDownload);
            break;
    }
    ShowFailure();
}

// The window shows the general failure term, while the progress line carries the particular cause.
// Without a window manager that line is all the user sees.
void SplashScreenController::ShowFailure() {
    MessageWindowManager* windows = MessageWindowManager::Instance();
    if (!windows) {
        Log::Error("SplashScreenController :: OnSimDataFailed :: there is no MessageWindowManager");
        return;
    }
    // Start-up cannot leave the splash after a failure, so the warning must not wait for it to.
    windows->Show(MessageWindowParams::Warning(_termFailedToDownload).SetBypassHoldBack(true).Build());
}

void SplashScreenController::CloseFailureWindowOnKey() {
    // Looks for a key that went down in this frame, so holding one does not click the button again
    // and again.
    if (std::none_of(std::begin(FAILURE_WINDOW_KEYS), std::end(FAILURE_WINDOW_KEYS),
                     [](KeyCode key) { return Input::GetKeyDown(key); }))
        return;
    MessageWindowManager* windows = MessageWindowManager::Instance();
    // With no window open, the keys do nothing.
    if (!windows || !windows->IsMessageWindowOpened()) return;
    // Pressing its button keeps the click sound and the window's own way of closing.
    if (MessageWindow* window = windows->DefaultMessageWindow())
        if (NimbrelButton* dismiss = window->FirstNButton()) dismiss->Click();
}

void SplashScreenController::OnMessageWindowShown() {
    // In the menu the focus controller lights a window's button. None runs on the splash, so the warning's
    // button is lit here: it is the one Return and Escape press, and at rest it would look switched off.
    if (UINavigationController::Instance()) return;
    // Any of these lookups may give null, in which case no button is lit.
    MessageWindowManager* windows = MessageWindowManager::Instance();
    MessageWindow* window = windows ? windows->DefaultMessageWindow() : nullptr;
    if (NimbrelButton* dismiss = window ? window->FirstNButton() : nullptr) dismiss->HoverBegin();
}

void SplashScreenController::OnBackgroundLoaded() {
    // The menu is requested after the background has finished loading, so the two scenes never
    // load side by side here.
    LoadNextScene("OnBackgroundLoaded", _termInitializingMenu, _sceneMenu,
                  &SplashScreenController::OnMenuLoaded);
}

void SplashScreenController::LoadNextScene(const char* caller, const std::string& progressTerm,
                                           const std::string& scene,
                                           void (SplashScreenController::*loaded)()) {
    SetProgress(progressTerm);
    // Additive loading leaves the splash scene in place, and with it this component, which still
    // has steps to run. The caller name is used for the log message alone.
    if (SceneLoadManager* loader = SceneLoadManager::Instance())
        loader->LoadScene(scene, LoadSceneMode::ADDITIVE, Guarded(loaded));
    else
        Log::Error(Str("SplashScreenController :: ", caller, " :: there is no SceneLoadManager"));
}

void SplashScreenController::OnMenuLoaded() {
    // The menu's screens now build the map tiles and then the track buttons, one per frame.
    SetProgress(_termGeneratingButtons);
}

// Should the event fire again, the files are verified again, but the repeated completion is
// ignored further on.
void SplashScreenController::OnTrackButtonsCreated() {
    SetProgress(_termVeriyingData);
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->VerifyFiles();
    else
        Log::Error("SplashScreenController :: OnTrackButtonsCreated :: there is no SettingsManager");
}

void SplashScreenController::OnFileVerificationCompleted() {
    // A second completion would start another blink routine working on the same label.
    if (_isFilesVerified) return;
    _isFilesVerified = true;
    if (GameObject* animation = _loadingAnimation.Get()) animation->SetActive(false);
    if (Text* label = _textAnyKey.Get()) label->GetGameObject()->SetActive(true);
    if (Text* progress = _textLoadingProgress.Get()) progress->GetGameObject()->SetActive(false);
    _blink = StartRoutine(Blink());
    // If the video has ended or a key was pressed during loading, the menu opens right away
    // without waiting for another touch.
    TryToLeave();
}

void SplashScreenController::OnTransitionOutDone(MenuUIState state) {
    // Other screens report their transitions through the same event. Unloading on one of those, or
    // before the splash has faded out, would take the scene away too early.
    if (state != MenuUIState::START_SPLASH_SCREEN) return;
    if (SceneLoadManager* loader = SceneLoadManager::Instance()) loader->UnloadScene(_sceneSplashScreen);
}

void SplashScreenController::TryToLeave() {
    // Verified files are required, plus either the video's end or a key. Verified with a key
    // pressed leaves even in mid-video; video ended and key pressed without verification stays.
    if (!_isFilesVerified || !(_isVideoDone || _isAnyKey)) return;
    if (MenuUIManager* menu = MenuUIManager::Instance())
        menu->ChangeMenuUIState(MenuUIState::MAIN_MENU_SCREEN);
    else
        Log::Error("SplashScreenController :: TryToLeave :: there is no MenuUIManager");
}

// Has no end of its own and goes on for as long as the routine is kept running.
Routine SplashScreenController::Blink() {
    float timer = 0;
    while (true) {
        // The reset comes before the step, so the timer can pass 1 for one frame. With a duration
        // of 2 seconds and frames of 0.5 seconds, the curve is read at 0.25, 0.5, 0.75, 1 and
        // 1.25, then at 0.25 again. The clamp applies to the curve's result, not to the timer.
        if (timer > 1) timer = 0;
        // Dividing by the duration makes one cycle last that many seconds, so it has to be greater
        // than zero.
        timer += Time::DeltaTime() / _blinkDuration;
        if (Text* label = _textAnyKey.Get())
            label->SetColor(Color::Lerp(_colorFullyVisible, _colorHalfVisible,
                                        std::clamp(_animationCurveBlink.Evaluate(timer), 0.0f, 1.0f)));
        // Hands control back until the next frame; without it the loop would never let the frame
        // finish.
        co_await NextFrame();
    }
}

}  // namespace nimbrel
