/*
 * Turns main menu clicks into screen requests, events, a flight start, a message window or
 * quitting. One table pairs each button with its handler, and enabling and disabling run through
 * that same table. The handlers that lead to flying call CheckController, which shows a message
 * where one is due and also decides whether the action goes on. Managers are looked up at the
 * moment of the click and tested for null, so nothing is cached between clicks.
 */
#include "screens/MainMenuButtonListener.h"

#include "controls/InputManager.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "race/TrackManager.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/QuickFlyChoice.h"
#include "widgets/ButtonClickTable.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/MessageWindowParams.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel {
namespace {

// A missing InputManager counts as no joystick, so callers need no null check of their own.
bool IsAnyJoystickConnected() {
    InputManager* input = InputManager::Instance();
    return input && input->IsAnyJoystickConnected();
}

}  // namespace

void MainMenuButtonListener::HookButtons(bool hook) {
    using Self = MainMenuButtonListener;
    // The entries are pointers to members, not to buttons, so one constant table serves whichever
    // buttons SetButtons stored.
    static constexpr ButtonClickHandler<Self> CLICKS[] = {
        {&Self::_nimbrelButtonQuickFly, &Self::OnClickQuickFly},
        {&Self::_nimbrelButtonFly, &Self::OnClickFly},
        {&Self::_nimbrelButtonTraining, &Self::OnClickTraining},
        {&Self::_nimbrelButtonSettings, &Self::OnClickSettings},
        {&Self::_nimbrelButtonJoystickCalibration, &Self::OnClickJoystickCalibration},
        {&Self::_nimbrelButtonExitGame, &Self::OnClickExitGame},
    };
    HookClicksAnimated(*this, CLICKS, hook);
}

void MainMenuButtonListener::OnEnable() {
    HookButtons(true);
}

void MainMenuButtonListener::OnDisable() {
    HookButtons(false);
}

void MainMenuButtonListener::OnClickQuickFly(NimbrelUIBase*) {
    // The result can be ignored because WARNING_ONLY returns true on every path; the call is made
    // for its message.
    CheckController(CheckForm::WARNING_ONLY);
    // Raised before the managers and the track are checked, so listeners hear it even when
    // StartQuickFlight then ends in an error or a message.
    OnQuickFlyClicked.Invoke();
    StartQuickFlight();
}

void MainMenuButtonListener::StartQuickFlight() {
    TrackManager* tracks = TrackManager::Instance();
    SceneLoadManager* loader = SceneLoadManager::Instance();
    if (!tracks || !loader) {
        Log::Error(
            "MainMenuButtonListener :: StartQuickFlight :: there is no TrackManager or SceneLoadManager");
        return;
    }
    Map map;
    std::string trackFilePath;
    // Both map and trackFilePath are filled by this one call, so they belong together; on false
    // neither is used.
    if (!QuickFlyChoice::Choose(loader->Maps(), tracks->LastFreeFlightMap(), tracks->LastFreeFlightTrack(),
                                map, trackFilePath)) {
        InitializeMessageWindow(TrackManager::TRACK_MISSING_TERM);
        return;
    }
    ChooseMapButtonListener::AnnounceMap(map);
    tracks->OnTrackSelectedCallback(trackFilePath);
}

void MainMenuButtonListener::OnClickFly(NimbrelUIBase*) {
    // False only for a connected controller that is not calibrated; having no controller at all
    // passes.
    if (CheckController(CheckForm::BLOCKING))
        MenuUIManager::RequestMenuUIState(MenuUIState::CHOOSE_SCENE_SCREEN);
}

void MainMenuButtonListener::OnClickTraining(NimbrelUIBase*) {
    if (CheckController(CheckForm::BLOCKING)) OnTrainingClicked.Invoke();
}

void MainMenuButtonListener::OnClickSettings(NimbrelUIBase*) {
    MenuUIManager::RequestMenuUIState(MenuUIState::SETTING_MENU_SCREEN);
}

void MainMenuButtonListener::OnClickJoystickCalibration(NimbrelUIBase*) {
    if (IsAnyJoystickConnected())
        MenuUIManager::RequestMenuUIState(MenuUIState::JOYSTICK_CALIBRATION_SCREEN);
    else
        InitializeMessageWindow(_termCalibrationHasBeenDisabled);
}

void MainMenuButtonListener::OnClickExitGame(NimbrelUIBase*) {
    if (ApplicationManager* application = ApplicationManager::Instance()) application->QuitApplication();
}

// No joystick gives the _termWSADInput message and true for both forms. A calibrated joystick
// gives true without a message. An uncalibrated one gives a message, then true for WARNING_ONLY
// and false for BLOCKING. A missing SettingsManager counts as not calibrated, so BLOCKING stops
// there too.
bool MainMenuButtonListener::CheckController(CheckForm form) const {
    if (!IsAnyJoystickConnected()) {
        InitializeMessageWindow(_termWSADInput);
        return true;
    }
    SettingsManager* settings = SettingsManager::Instance();
    if (settings && settings->JoystickSettings().IsCalibrated) return true;
    InitializeMessageWindow(_termJoystickNotCalibrated);
    return form == CheckForm::WARNING_ONLY;
}

// Without a MessageWindowManager the term is dropped silently; CheckController returns the same
// answer either way.
void MainMenuButtonListener::InitializeMessageWindow(const std::string& term) {
    if (MessageWindowManager* windows = MessageWindowManager::Instance())
        windows->Show(MessageWindowParams::Warning(term).Build());
}

void MainMenuButtonListener::SetButtons(NimbrelButton* quickFly, NimbrelButton* fly, NimbrelButton* training,
                                        NimbrelButton* settings, NimbrelButton* joystickCalibration,
                                        NimbrelButton* exitGame) {
    _nimbrelButtonQuickFly = quickFly;
    _nimbrelButtonFly = fly;
    _nimbrelButtonTraining = training;
    _nimbrelButtonSettings = settings;
    _nimbrelButtonJoystickCalibration = joystickCalibration;
    _nimbrelButtonExitGame = exitGame;
}

void MainMenuButtonListener::SetTerms(std::string joystickNotCalibrated,
                                      std::string calibrationHasBeenDisabled, std::string wsadInput) {
    _termJoystickNotCalibrated = std::move(joystickNotCalibrated);
    _termCalibrationHasBeenDisabled = std::move(calibrationHasBeenDisabled);
    _termWSADInput = std::move(wsadInput);
}

}  // namespace nimbrel
