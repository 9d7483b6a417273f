#include "screens/IngameScreen.h"

#include <algorithm>

#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "core/settings/DroneSettings.h"
#include "core/settings/SettingsOptions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/HighscoreData.h"
#include "race/MapBoundsController.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "training/ArmTraining.h"
#include "training/FlightModesTraining.h"
#include "training/PitchThrottleTraining.h"
#include "training/PitchTraining.h"
#include "training/RollThrottleTraining.h"
#include "training/RollTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TrainingBase.h"
#include "training/YawThrottleTraining.h"
#include "training/YawTraining.h"

namespace nimbrel {
namespace {

constexpr int FLIGHT_MODE_COUNT = 3;

// Formats into a stack buffer and copies into the text's storage: no heap work for a text that changes
// every frame.
void SetNumber(Text* text, double value, std::string_view format) {
    if (!text) return;
    char buffer[48];
    text->AssignText({buffer, FormatNumberTo(buffer, sizeof buffer, value, format)});
}

void SetText(Text* text, std::string_view value) {
    if (text) text->AssignText(value);
}

TrackLapController* LapController() {
    TrackManager* manager = TrackManager::Instance();
    return manager ? manager->TrackLapController() : nullptr;
}

TrackHighscoreController* HighscoreController() {
    TrackManager* manager = TrackManager::Instance();
    return manager ? manager->TrackHighscoreController() : nullptr;
}

const TrackData* LoadedTrack() {
    TrackManager* manager = TrackManager::Instance();
    TrackGeneratorController* generator = manager ? manager->TrackGeneratorController() : nullptr;
    return generator ? generator->TrackData() : nullptr;
}

}  // namespace

void IngameScreen::SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void IngameScreen::SetElements(const Elements& e) {
    _textAverageFramePerSeconds = e.TextAverageFramePerSeconds;
    _textFlightMode = e.TextFlightMode;
    _textArmStatus = e.TextArmStatus;
    _textCurrentDateTime = e.TextCurrentDateTime;
    _textLapCount = e.TextLapCount;
    _textLapTime = e.TextLapTime;
    _textBestLaptTime = e.TextBestLaptTime;
    _textLapDifferenceTime = e.TextLapDifferenceTime;
    _textVelocity = e.TextVelocity;
    _textAltitude = e.TextAltitude;
    _gameObjectFPS = e.GameObjectFPS;
    _gameObjectFlightMode = e.GameObjectFlightMode;
    _gameObjectArmStatus = e.GameObjectArmStatus;
    _gameObjectCurrentTime = e.GameObjectCurrentTime;
    _gameObjectAltitude = e.GameObjectAltitude;
    _gameObjectVelocity = e.GameObjectVelocity;
    _gameObjectJoystickMovement = e.GameObjectJoystickMovement;
    _gameObjectBestLap = e.GameObjectBestLap;
    _gameObjectLapCount = e.GameObjectLapCount;
    _gameObjectLapTime = e.GameObjectLapTime;
    _gameObjectArmWarning = e.GameObjectArmWarning;
    _gameObjectOutsideBounds = e.GameObjectOutsideBounds;
    _gameObjectJoystickView = e.GameObjectJoystickView;
    _leftAnalogBox = e.LeftAnalogBox;
    _leftAnalogPointer = e.LeftAnalogPointer;
    _rightAnalogPointer = e.RightAnalogPointer;
}

void IngameScreen::SetTrainingElements(const TrainingElements& e) {
    _gameObjectTraining = e.GameObjectTraining;
    _gameObjectTrainingCorrection = e.GameObjectTrainingCorrection;
    _gameObjectTrainingArmObjective = e.GameObjectTrainingArmObjective;
    _gameObjectTrainingThrottleObjective = e.GameObjectTrainingThrottleObjective;
    _gameObjectTrainingYawObjective = e.GameObjectTrainingYawObjective;
    _gameObjectTrainingPitchObjective = e.GameObjectTrainingPitchObjective;
    _gameObjectTrainingPitchThrottleObjective = e.GameObjectTrainingPitchThrottleObjective;
    _gameObjectTrainingRollObjective = e.GameObjectTrainingRollObjective;
    _gameObjectTrainingRollThrottleObjective = e.GameObjectTrainingRollThrottleObjective;
    _gameObjectTrainingFlightModesObjective = e.GameObjectTrainingFlightModesObjective;
    _gameObjectThrottleTrainingBoundArea = e.GameObjectThrottleTrainingBoundArea;
    _gameObjectThrottleTrainingAltitudeLine = e.GameObjectThrottleTrainingAltitudeLine;
    _gameObjectRollThrottleTrainingPositionLine = e.GameObjectRollThrottleTrainingPositionLine;
    _gameObjectYawThrottleTrainingHeightGauge = e.GameObjectYawThrottleTrainingHeightGauge;
    _gameObjectYawThrottleTrainingBoundArea = e.GameObjectYawThrottleTrainingBoundArea;
    _gameObjectYawThrottleTrainingAltitudeLine = e.GameObjectYawThrottleTrainingAltitudeLine;
    _spriteIncomplete = e.SpriteIncomplete;
    _spriteComplete = e.SpriteComplete;
    _imageArmTrainingArmed = e.ImageArmTrainingArmed;
    _imageArmTrainingDisarmed = e.ImageArmTrainingDisarmed;
    _imageYawTrainingRightTurn = e.ImageYawTrainingRightTurn;
    _imageYawTrainingLeftTurn = e.ImageYawTrainingLeftTurn;
    _imagePitchTrainingFrontFlip = e.ImagePitchTrainingFrontFlip;
    _imagePitchTrainingBackFlip = e.ImagePitchTrainingBackFlip;
    _imageRollTrainingRightRoll = e.ImageRollTrainingRightRoll;
    _imageRollTrainingLeftRoll = e.ImageRollTrainingLeftRoll;
    _imageRollThrottleTrainingRightSide = e.ImageRollThrottleTrainingRightSide;
    _imageRollThrottleTrainingLeftSide = e.ImageRollThrottleTrainingLeftSide;
    _imageRollThrottleTrainingRightSideBorder = e.ImageRollThrottleTrainingRightSideBorder;
    _imageRollThrottleTrainingLeftSideBorder = e.ImageRollThrottleTrainingLeftSideBorder;
    _textTrainingInstructions = e.TextTrainingInstructions;
    _textTrainingCorrection = e.TextTrainingCorrection;
    _textThrottleTrainingTimeLeft = e.TextThrottleTrainingTimeLeft;
    _textPitchThrottleTrainingDistanceLeft = e.TextPitchThrottleTrainingDistanceLeft;
    _textFlightModesTrainingTimeLeft = e.TextFlightModesTrainingTimeLeft;
    _textFlightModesTrainingFlightMode = e.TextFlightModesTrainingFlightMode;
}

// ---- lifecycle ----

void IngameScreen::Awake() {
    _instance = this;
    FlightDataDisplay::Register(this);
    _clockRoutine = StartRoutine(ClockRoutine());
}

void IngameScreen::OnDestroy() {
    FlightDataDisplay::Unregister(this);
    if (_instance == this) _instance = nullptr;
}

void IngameScreen::OnEnable() {
    SettingsManager::OnFileVerificationCompleted.Add(this, &IngameScreen::OnFileVerificationCompleted);
    SettingsManager::OnSettingsApplied.Add(this, &IngameScreen::OnSettingsApplied);
    ApplicationManager::OnGameSceneRestart.Add(this, &IngameScreen::OnGameSceneRestart);
    TrackGeneratorController::OnTrackGenerated.Add(this, &IngameScreen::OnTrackGeneratedCallback);
    TrackGeneratorController::OnTrackDestroyed.Add(this, &IngameScreen::OnTrackDestroyedCallback);
    SubscribeRace(true);
    JoystickManager::OnArmStateFailed.Add(this, &IngameScreen::OnArmStateFailedCallback);
    JoystickManager::OnArmStateUpdate.Add(this, &IngameScreen::OnArmStateUpdateCallback);
    JoystickManager::OnFlightModeChanged.Add(this, &IngameScreen::OnFlightModeChanged);
    MapBoundsController::OnDroneBeyondAllowedDistance.Add(this, &IngameScreen::OnDroneEntersBounds);
    MapBoundsController::OnDroneWithinAllowedDistance.Add(this, &IngameScreen::OnDroneOutsideBounds);
    SubscribeTraining(true);
    // The clock dies with a disable; it runs for as long as the display does.
    if (!_clockRoutine.IsRunning()) _clockRoutine = StartRoutine(ClockRoutine());
}

void IngameScreen::OnDisable() {
    SettingsManager::OnFileVerificationCompleted.Remove(this, &IngameScreen::OnFileVerificationCompleted);
    SettingsManager::OnSettingsApplied.Remove(this, &IngameScreen::OnSettingsApplied);
    ApplicationManager::OnGameSceneRestart.Remove(this, &IngameScreen::OnGameSceneRestart);
    TrackGeneratorController::OnTrackGenerated.Remove(this, &IngameScreen::OnTrackGeneratedCallback);
    TrackGeneratorController::OnTrackDestroyed.Remove(this, &IngameScreen::OnTrackDestroyedCallback);
    SubscribeRace(false);
    JoystickManager::OnArmStateFailed.Remove(this, &IngameScreen::OnArmStateFailedCallback);
    JoystickManager::OnArmStateUpdate.Remove(this, &IngameScreen::OnArmStateUpdateCallback);
    JoystickManager::OnFlightModeChanged.Remove(this, &IngameScreen::OnFlightModeChanged);
    MapBoundsController::OnDroneBeyondAllowedDistance.Remove(this, &IngameScreen::OnDroneEntersBounds);
    MapBoundsController::OnDroneWithinAllowedDistance.Remove(this, &IngameScreen::OnDroneOutsideBounds);
    SubscribeTraining(false);
}

void IngameScreen::SubscribeRace(bool subscribe) {
    if (subscribe) {
        // The race controllers' events belong to the track manager's own objects.
        if (TrackLapController* lap = LapController()) {
            lap->OnRaceStarted.Add(this, &IngameScreen::OnRaceStartedCallback);
            lap->OnRaceFinished.Add(this, &IngameScreen::OnRaceFinishedCallback);
            lap->OnLapFinished.Add(this, &IngameScreen::OnLapFinishedCallback);
            lap->OnRaceRestarted.Add(this, &IngameScreen::OnRaceRestartedCallback);
            _subscribedLap = lap;
        }
        if (TrackHighscoreController* highscore = HighscoreController()) {
            highscore->OnHighscoreDataLoaded.Add(this, &IngameScreen::OnHighscoreDataLoadedCallback);
            highscore->OnNewBestTime.Add(this, &IngameScreen::OnNewBestTimeCallback);
            highscore->OnTopPickTime.Add(this, &IngameScreen::OnTopPickTimeCallback);
            highscore->OnNoHighscore.Add(this, &IngameScreen::OnNoHighscoreCallback);
            _subscribedHighscore = highscore;
        }
        return;
    }
    if (auto* lap = static_cast<TrackLapController*>(_subscribedLap.Get())) {
        lap->OnRaceStarted.Remove(this, &IngameScreen::OnRaceStartedCallback);
        lap->OnRaceFinished.Remove(this, &IngameScreen::OnRaceFinishedCallback);
        lap->OnLapFinished.Remove(this, &IngameScreen::OnLapFinishedCallback);
        lap->OnRaceRestarted.Remove(this, &IngameScreen::OnRaceRestartedCallback);
    }
    if (auto* highscore = static_cast<TrackHighscoreController*>(_subscribedHighscore.Get())) {
        highscore->OnHighscoreDataLoaded.Remove(this, &IngameScreen::OnHighscoreDataLoadedCallback);
        highscore->OnNewBestTime.Remove(this, &IngameScreen::OnNewBestTimeCallback);
        highscore->OnTopPickTime.Remove(this, &IngameScreen::OnTopPickTimeCallback);
        highscore->OnNoHighscore.Remove(this, &IngameScreen::OnNoHighscoreCallback);
    }
    _subscribedLap = nullptr;
    _subscribedHighscore = nullptr;
}

namespace {

// One row of the lessons' wiring: an event of a lesson and the display's handler for it, added or removed.
using Wiring = void (*)(IngameScreen*, bool);

template <auto EVENT, auto HANDLER>
void Wire(IngameScreen* screen, bool subscribe) {
    if (subscribe)
        EVENT->Add(screen, HANDLER);
    else
        EVENT->Remove(screen, HANDLER);
}

constexpr Wiring TRAINING_WIRING[] = {
    Wire<&TrainingBase::SetActiveTrainingObject, &IngameScreen::SetActiveTrainingObject>,
    Wire<&TrainingBase::OnTrainingInstructionsUpdate, &IngameScreen::UpdateTrainingInstructions>,
    Wire<&TrainingBase::SetActiveTrainingCorrection, &IngameScreen::SetActiveTrainingCorrection>,
    Wire<&TrainingBase::OnTrainingCorrectionUpdate, &IngameScreen::UpdateTrainingCorrection>,
    Wire<&ArmTraining::SetActiveArmTrainingObjective, &IngameScreen::SetActiveArmTrainingObjective>,
    Wire<&ArmTraining::OnArmTrainingArmComplete, &IngameScreen::OnArmTrainingArmComplete>,
    Wire<&ArmTraining::OnArmTrainingDisarmComplete, &IngameScreen::OnArmTrainingDisarmComplete>,
    Wire<&ArmTraining::ResetArmTrainingObjective, &IngameScreen::ResetArmTrainingObjective>,
    Wire<&ThrottleTraining::SetActiveThrottleTrainingObjective,
         &IngameScreen::SetActiveThrottleTrainingObjective>,
    Wire<&ThrottleTraining::SetThrottleTrainingBounds, &IngameScreen::SetThrottleTrainingBounds>,
    Wire<&ThrottleTraining::OnThrottleTrainingTimeLeftUpdate, &IngameScreen::UpdateThrottleTrainingTimeLeft>,
    Wire<&ThrottleTraining::OnThrottleTrainingDroneAltitudeUpdate,
         &IngameScreen::UpdateThrottleTrainingDroneAltitude>,
    Wire<&YawTraining::SetActiveYawTrainingObjective, &IngameScreen::SetActiveYawTrainingObjective>,
    Wire<&YawTraining::OnYawTrainingRightTurnComplete, &IngameScreen::OnYawTrainingRightTurnComplete>,
    Wire<&YawTraining::OnYawTrainingLeftTurnComplete, &IngameScreen::OnYawTrainingLeftTurnComplete>,
    Wire<&YawTraining::ResetYawTrainingObjective, &IngameScreen::ResetYawTrainingObjective>,
    Wire<&YawThrottleTraining::SetActiveYawThrottleTrainingObjective,
         &IngameScreen::SetActiveYawThrottleTrainingObjective>,
    Wire<&YawThrottleTraining::SetYawThrottleTrainingBounds, &IngameScreen::SetYawThrottleTrainingBounds>,
    Wire<&YawThrottleTraining::OnYawThrottleTrainingDroneAltitudeUpdate,
         &IngameScreen::UpdateYawThrottleTrainingDroneAltitude>,
    Wire<&YawThrottleTraining::OnYawThrottleTrainingRightTurnComplete,
         &IngameScreen::OnYawTrainingRightTurnComplete>,
    Wire<&YawThrottleTraining::OnYawThrottleTrainingLeftTurnComplete,
         &IngameScreen::OnYawTrainingLeftTurnComplete>,
    Wire<&YawThrottleTraining::ResetYawThrottleTrainingObjective, &IngameScreen::ResetYawTrainingObjective>,
    Wire<&PitchTraining::SetActivePitchTrainingObjective, &IngameScreen::SetActivePitchTrainingObjective>,
    Wire<&PitchTraining::OnPitchTrainingFrontFlipComplete, &IngameScreen::OnPitchTrainingFrontFlipComplete>,
    Wire<&PitchTraining::OnPitchTrainingBackFlipComplete, &IngameScreen::OnPitchTrainingBackFlipComplete>,
    Wire<&PitchTraining::ResetPitchTrainingObjective, &IngameScreen::ResetPitchTrainingObjective>,
    Wire<&PitchThrottleTraining::SetActivePitchThrottleTrainingObjective,
         &IngameScreen::SetActivePitchThrottleTrainingObjective>,
    Wire<&PitchThrottleTraining::OnPitchThrottleTrainingDistanceLeftUpdate,
         &IngameScreen::UpdatePitchThrottleTrainingDistanceLeft>,
    Wire<&RollTraining::SetActiveRollTrainingObjective, &IngameScreen::SetActiveRollTrainingObjective>,
    Wire<&RollTraining::OnRollTrainingRightRollComplete, &IngameScreen::OnRollTrainingRightSideComplete>,
    Wire<&RollTraining::OnRollTrainingLeftRollComplete, &IngameScreen::OnRollTrainingLeftSideComplete>,
    Wire<&RollTraining::ResetRollTrainingObjective, &IngameScreen::ResetRollTrainingObjective>,
    Wire<&RollThrottleTraining::SetActiveRollThrottleTrainingObjective,
         &IngameScreen::SetActiveRollThrottleTrainingObjective>,
    Wire<&RollThrottleTraining::OnRollThrottleTrainingRightSideComplete,
         &IngameScreen::OnRollThrottleTrainingRightSideComplete>,
    Wire<&RollThrottleTraining::OnRollThrottleTrainingLeftSideComplete,
         &IngameScreen::OnRollThrottleTrainingLeftSideComplete>,
    Wire<&RollThrottleTraining::OnRollThrottleTrainingDronePositionUpdate,
         &IngameScreen::UpdateRollThrottleTrainingDronePosition>,
    Wire<&RollThrottleTraining::ResetRollThrottleTrainingObjective,
         &IngameScreen::ResetRollThrottleTrainingObjective>,
    Wire<&FlightModesTraining::SetActiveFlightModesTrainingObjective,
         &IngameScreen::SetActiveFlightModesTrainingObjective>,
    Wire<&FlightModesTraining::OnFlightModesTrainingTimeLeftUpdate,
         &IngameScreen::UpdateFlightModesTrainingTimeLeft>,
};

}  // namespace

void IngameScreen::SubscribeTraining(bool subscribe) {
    for (Wiring wire : TRAINING_WIRING) wire(this, subscribe);
}

void IngameScreen::Start() {
    // The scene hands over the clock's text after creation, so the first reading is shown here too.
    SetText(_textCurrentDateTime.Get(), FormatDateTime(DateTime::Now(), CLOCK_FORMAT));
    RectTransform* box = _leftAnalogBox.Get();
    RectTransform* pointer = _leftAnalogPointer.Get();
    _joystickBoxWidth = box ? box->Size().x : 0.0f;
    _joystickPointerMaxRightPosition = _joystickBoxWidth / 2 - (pointer ? pointer->Size().x : 0.0f) / 2;
    // A box no wider than its pointer leaves the pointers at the centre rather than dividing by zero.
    _joystickDivisor =
        _joystickPointerMaxRightPosition > 0 ? STICK_RANGE / _joystickPointerMaxRightPosition : 0.0f;
    _joystickStartingThrottlePosition = -_joystickPointerMaxRightPosition;
}

bool IngameScreen::SettingsReadable() const {
    if (_settingsVerified) return true;
    SettingsManager* settings = SettingsManager::Instance();
    return settings && settings->IsVerified();
}

void IngameScreen::LateUpdate() {
    if (ApplicationManager* app = ApplicationManager::Instance())
        SetNumber(_textAverageFramePerSeconds.Get(), app->AverageFPSCount(), ZERO_FLOATING_POINT);

    // Until the settings are verified there is no applied value to read: the view counts as off.
    SettingsManager* settings = SettingsReadable() ? SettingsManager::Instance() : nullptr;
    const bool hudOn = settings && settings->GeneralSettings().JoystickHUD == 1;
    GameObject* view = _gameObjectJoystickView.Get();
    InputManager* input = InputManager::Instance();
    const bool connected = input && input->IsAnyJoystickConnected();
    if (view && hudOn) {
        if (!connected && view->ActiveSelf()) {
            view->SetActive(false);
            return;
        }
        if (connected && !view->ActiveSelf()) view->SetActive(true);
    }
    if (!hudOn || !connected) return;
    JoystickManager* sticks = JoystickManager::Instance();
    if (!sticks || _joystickDivisor <= 0) return;
    const float m = _joystickPointerMaxRightPosition;
    if (RectTransform* right = _rightAnalogPointer.Get())
        right->SetAnchoredPosition({sticks->Roll() / _joystickDivisor, sticks->Pitch() / _joystickDivisor});
    if (RectTransform* left = _leftAnalogPointer.Get())
        left->SetAnchoredPosition(
            {sticks->Yaw() / _joystickDivisor, -m + m * (sticks->Throttle() / 1000 - 1) * 2});
}

// ---- routines ----

Routine IngameScreen::ClockRoutine() {
    while (true) {
        SetText(_textCurrentDateTime.Get(), FormatDateTime(DateTime::Now(), CLOCK_FORMAT));
        co_await WaitForSeconds(CLOCK_REFRESH_SECONDS);
    }
}

Routine IngameScreen::LapTimeRoutine() {
    while (true) {
        co_await WaitForEndOfFrame();
        SetLapTimeText();
    }
}

Routine IngameScreen::DisplayRaceTimeDifferenceCoroutine(float time) {
    TrackHighscoreController* highscore = HighscoreController();
    const bool hadBest = highscore && !highscore->HighscoreData().TrackTimes.empty();
    const float best = hadBest ? highscore->HighscoreData().TrackTimes.front() : 0.0f;
    const float d = time - best;
    Text* text = _textLapDifferenceTime.Get();
    if (!text) co_return;
    std::string shown = FormatNumber(d, LAP_TIME_FLOATING_POINT);
    text->SetText(d > 0 ? "+" + shown : shown);
    text->SetColor(d > 0 && hadBest ? DIFFERENCE_SLOWER : DIFFERENCE_FASTER);
    text->SetEnabled(true);
    co_await WaitForSeconds(DIFFERENCE_SHOWN_SECONDS);
    if (Text* still = _textLapDifferenceTime.Get()) still->SetEnabled(false);
}

// ---- entry points ----

void IngameScreen::UpdateDroneVelocity(std::string_view text) {
    SetText(_textVelocity.Get(), text);
}

void IngameScreen::UpdateDroneAltitude(std::string_view text) {
    SetText(_textAltitude.Get(), text);
}

void IngameScreen::UpdateLapTime(std::string_view text) {
    SetText(_textLapTime.Get(), text);
}

void IngameScreen::UpdateLapCount(std::string_view text) {
    SetText(_textLapCount.Get(), text);
}

void IngameScreen::UpdateBestLapTime(std::string_view text) {
    SetText(_textBestLaptTime.Get(), text);
}

void IngameScreen::StopLapTimeUpdateCoroutine() {
    if (_coroutineTrackLapTimeUpdate.IsRunning()) StopRoutine(_coroutineTrackLapTimeUpdate);
    _coroutineTrackLapTimeUpdate.Reset();
}

std::string IngameScreen::FlightModeName() const {
    SettingsManager* settings = SettingsManager::Instance();
    // A hand-edited file can hold any number; the display shows the nearest known mode.
    const int mode = std::clamp(settings->DroneSettings().FlightMode, 0, FLIGHT_MODE_COUNT - 1);
    return LocalizationManager::Translate(OptionTerm(DroneSettings::FlightModeOptions, mode));
}

void IngameScreen::UpdateDroneSettingsView() {
    if (!SettingsReadable()) return;
    SetText(_textFlightMode.Get(), FlightModeName());
}

void IngameScreen::ApplyStickViewSetting() {
    if (!SettingsReadable()) return;
    SetActive(_gameObjectJoystickView, SettingsManager::Instance()->GeneralSettings().JoystickHUD == 1);
}

void IngameScreen::SetLapCountText() {
    TrackLapController* lap = LapController();
    const TrackData* track = LoadedTrack();
    char buffer[48];
    std::size_t at = FormatNumberTo(buffer, 20, lap ? lap->LapIterator() + 1 : 1, ZERO_FLOATING_POINT);
    buffer[at++] = '/';
    at += FormatNumberTo(buffer + at, sizeof buffer - at, track ? track->LapCount : 0, ZERO_FLOATING_POINT);
    UpdateLapCount({buffer, at});
}

void IngameScreen::SetLapTimeText() {
    TrackLapController* lap = LapController();
    char buffer[48];
    UpdateLapTime({buffer, FormatNumberTo(buffer, sizeof buffer, lap ? lap->CurrentStopwatchTime() : 0.0f,
                                          LAP_TIME_FLOATING_POINT)});
}

// ---- layouts ----

void IngameScreen::ShowFreestyleHUD() {
    SetActive(_gameObjectFPS, true);
    SetActive(_gameObjectFlightMode, true);
    SetActive(_gameObjectArmStatus, true);
    SetActive(_gameObjectAltitude, true);
    SetActive(_gameObjectVelocity, true);
    SetActive(_gameObjectBestLap, false);
    SetActive(_gameObjectLapCount, false);
    SetActive(_gameObjectLapTime, false);
    SetActive(_gameObjectTraining, false);
    SetActive(_gameObjectOutsideBounds, false);
}

void IngameScreen::ShowRacingHUD() {
    SetActive(_gameObjectFPS, true);
    SetActive(_gameObjectFlightMode, true);
    SetActive(_gameObjectArmStatus, true);
    SetActive(_gameObjectAltitude, true);
    SetActive(_gameObjectVelocity, true);
    SetActive(_gameObjectBestLap, true);
    SetActive(_gameObjectLapCount, true);
    SetActive(_gameObjectLapTime, true);
    SetActive(_gameObjectTraining, false);
    SetActive(_gameObjectOutsideBounds, false);
}

void IngameScreen::ShowTrainingHUD() {
    SetActive(_gameObjectFPS, false);
    SetActive(_gameObjectFlightMode, false);
    SetActive(_gameObjectCurrentTime, false);
    SetActive(_gameObjectArmStatus, false);
    SetActive(_gameObjectAltitude, false);
    SetActive(_gameObjectVelocity, false);
    SetActive(_gameObjectBestLap, false);
    SetActive(_gameObjectLapCount, false);
    SetActive(_gameObjectLapTime, false);
    SetActive(_gameObjectTraining, true);
    SetActive(_gameObjectOutsideBounds, false);
}

// ---- handlers ----

void IngameScreen::OnFileVerificationCompleted() {
    _settingsVerified = true;
    UpdateDroneSettingsView();
    ApplyStickViewSetting();
}

void IngameScreen::OnSettingsApplied() {
    UpdateDroneSettingsView();
    ApplyStickViewSetting();
}

void IngameScreen::OnGameSceneRestart() {
    SetActive(_gameObjectOutsideBounds, false);
    StopLapTimeUpdateCoroutine();
}

void IngameScreen::OnTrackGeneratedCallback() {
    SetLapCountText();
    SetLapTimeText();
    if (Text* difference = _textLapDifferenceTime.Get()) difference->SetEnabled(false);
    const TrackData* track = LoadedTrack();
    const TrackType type = track ? track->TrackType : TrackType::FREESTYLE;
    if (type == TrackType::TRAINING)
        ShowTrainingHUD();
    else if (type == TrackType::RACE)
        ShowRacingHUD();
    else
        ShowFreestyleHUD();
}

void IngameScreen::OnTrackDestroyedCallback() {
    StopLapTimeUpdateCoroutine();
    SetActiveTrainingObject(false);
    SetActiveTrainingCorrection(false);
    SetActiveThrottleTrainingObjective(false);
    SetActiveYawTrainingObjective(false);
    ResetYawTrainingObjective();
    SetActivePitchTrainingObjective(false);
    ResetPitchTrainingObjective();
    SetActivePitchThrottleTrainingObjective(false);
    SetActiveRollTrainingObjective(false);
    ResetRollTrainingObjective();
    SetActiveRollThrottleTrainingObjective(false);
    ResetRollThrottleTrainingObjective();
    SetActiveFlightModesTrainingObjective(false);
}

void IngameScreen::OnRaceStartedCallback() {
    if (_coroutineTrackLapTimeUpdate.IsRunning()) {
        Log::Warning(SOMETHING_WENT_WRONG);
        return;
    }
    SetLapCountText();
    SetLapTimeText();
    StopLapTimeUpdateCoroutine();
    _coroutineTrackLapTimeUpdate = StartRoutine(LapTimeRoutine());
}

void IngameScreen::OnRaceFinishedCallback() {
    if (!_coroutineTrackLapTimeUpdate.IsRunning()) {
        Log::Warning(SOMETHING_WENT_WRONG);
        return;
    }
    // The stopwatch still holds the final time: show it, since the routine would only write it at the
    // frame's end.
    SetLapTimeText();
    StopLapTimeUpdateCoroutine();
}

void IngameScreen::OnLapFinishedCallback(float) {
    SetLapCountText();
}

void IngameScreen::OnRaceRestartedCallback() {
    SetLapCountText();
    SetLapTimeText();
}

void IngameScreen::OnHighscoreDataLoadedCallback(const HighscoreData& highscoreData) {
    if (highscoreData.TrackTimes.empty()) {
        UpdateBestLapTime(NO_BEST_TIME_SET);
        return;
    }
    SetNumber(_textBestLaptTime.Get(), highscoreData.TrackTimes.front(), LAP_TIME_FLOATING_POINT);
}

void IngameScreen::OnNewBestTimeCallback(float time) {
    SetNumber(_textBestLaptTime.Get(), time, LAP_TIME_FLOATING_POINT);
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnTopPickTimeCallback(float time) {
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnNoHighscoreCallback(float time) {
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnArmStateFailedCallback() {
    SetActive(_gameObjectArmWarning, true);
}

void IngameScreen::OnArmStateUpdateCallback(bool isArmed) {
    SetText(_textArmStatus.Get(), LocalizationManager::Translate(isArmed ? TERM_ARMED : TERM_DISARMED));
}

void IngameScreen::OnFlightModeChanged(int) {
    UpdateDroneSettingsView();
    if (_gameObjectTrainingFlightModesObjective.Get()) UpdateFlightModesTrainingFlightMode();
}

void IngameScreen::OnDroneEntersBounds() {
    SetActive(_gameObjectOutsideBounds, true);
}

void IngameScreen::OnDroneOutsideBounds() {
    SetActive(_gameObjectOutsideBounds, false);
}

// ---- training ----

void IngameScreen::SetMark(Image* image, bool complete) {
    if (!image) return;
    image->SetSprite(complete ? _spriteComplete : _spriteIncomplete);
    image->SetColor(complete ? MARK_COMPLETE : MARK_INCOMPLETE);
}

void IngameScreen::SetActiveTrainingObject(bool active) {
    SetActive(_gameObjectTraining, active);
}

void IngameScreen::UpdateTrainingInstructions(const std::string& text) {
    SetText(_textTrainingInstructions.Get(), text);
}

void IngameScreen::SetActiveTrainingCorrection(bool active) {
    SetActive(_gameObjectTrainingCorrection, active);
}

void IngameScreen::UpdateTrainingCorrection(const std::string& text) {
    SetText(_textTrainingCorrection.Get(), text);
}

void IngameScreen::SetActiveArmTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingArmObjective, active);
}

void IngameScreen::OnArmTrainingArmComplete() {
    SetMark(_imageArmTrainingArmed.Get(), true);
}

void IngameScreen::OnArmTrainingDisarmComplete() {
    SetMark(_imageArmTrainingDisarmed.Get(), true);
}

void IngameScreen::ResetArmTrainingObjective() {
    SetMark(_imageArmTrainingArmed.Get(), false);
    SetMark(_imageArmTrainingDisarmed.Get(), false);
}

void IngameScreen::SetActiveThrottleTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingThrottleObjective, active);
}

void IngameScreen::PlaceBand(GameObject* band, float lower, float upper) {
    if (!band) return;
    band->GetTransform()->SetLocalScale({1, upper - lower, 1});
    if (auto* rect = band->GetTransformAs<RectTransform>()) rect->SetAnchoredPosition({0, lower});
}

void IngameScreen::PlaceAltitudeMarker(GameObject* marker, float altitude) {
    auto* rect = marker ? marker->GetTransformAs<RectTransform>() : nullptr;
    if (!rect) return;
    auto* gauge = dynamic_cast<RectTransform*>(rect->Parent());
    const float top = gauge ? gauge->Size().y : altitude;
    rect->SetAnchoredPosition({0, std::clamp(altitude, 0.0f, std::max(top, 0.0f))});
}

void IngameScreen::SetThrottleTrainingBounds(float lower, float upper) {
    PlaceBand(_gameObjectThrottleTrainingBoundArea.Get(), lower, upper);
}

void IngameScreen::UpdateThrottleTrainingTimeLeft(float value) {
    SetNumber(_textThrottleTrainingTimeLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::UpdateThrottleTrainingDroneAltitude(float altitude) {
    PlaceAltitudeMarker(_gameObjectThrottleTrainingAltitudeLine.Get(), altitude);
}

void IngameScreen::SetActiveYawTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingYawObjective, active);
    SetActive(_gameObjectYawThrottleTrainingHeightGauge, false);
}

void IngameScreen::SetActiveYawThrottleTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingYawObjective, active);
    SetActive(_gameObjectYawThrottleTrainingHeightGauge, active);
}

void IngameScreen::SetYawThrottleTrainingBounds(float lower, float upper) {
    PlaceBand(_gameObjectYawThrottleTrainingBoundArea.Get(), lower, upper);
}

void IngameScreen::UpdateYawThrottleTrainingDroneAltitude(float altitude) {
    PlaceAltitudeMarker(_gameObjectYawThrottleTrainingAltitudeLine.Get(), altitude);
}

void IngameScreen::OnYawTrainingRightTurnComplete() {
    SetMark(_imageYawTrainingRightTurn.Get(), true);
}

void IngameScreen::OnYawTrainingLeftTurnComplete() {
    SetMark(_imageYawTrainingLeftTurn.Get(), true);
}

void IngameScreen::ResetYawTrainingObjective() {
    SetMark(_imageYawTrainingRightTurn.Get(), false);
    SetMark(_imageYawTrainingLeftTurn.Get(), false);
}

void IngameScreen::SetActivePitchTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingPitchObjective, active);
}

void IngameScreen::OnPitchTrainingFrontFlipComplete() {
    SetMark(_imagePitchTrainingFrontFlip.Get(), true);
}

void IngameScreen::OnPitchTrainingBackFlipComplete() {
    SetMark(_imagePitchTrainingBackFlip.Get(), true);
}

void IngameScreen::ResetPitchTrainingObjective() {
    SetMark(_imagePitchTrainingFrontFlip.Get(), false);
    SetMark(_imagePitchTrainingBackFlip.Get(), false);
}

void IngameScreen::SetActivePitchThrottleTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingPitchThrottleObjective, active);
}

void IngameScreen::UpdatePitchThrottleTrainingDistanceLeft(float value) {
    SetNumber(_textPitchThrottleTrainingDistanceLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::SetActiveRollTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingRollObjective, active);
}

void IngameScreen::OnRollTrainingRightSideComplete() {
    SetMark(_imageRollTrainingRightRoll.Get(), true);
}

void IngameScreen::OnRollTrainingLeftSideComplete() {
    SetMark(_imageRollTrainingLeftRoll.Get(), true);
}

void IngameScreen::ResetRollTrainingObjective() {
    SetMark(_imageRollTrainingRightRoll.Get(), false);
    SetMark(_imageRollTrainingLeftRoll.Get(), false);
}

void IngameScreen::SetActiveRollThrottleTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingRollThrottleObjective, active);
}

void IngameScreen::OnRollThrottleTrainingRightSideComplete() {
    SetMark(_imageRollThrottleTrainingRightSide.Get(), true);
    if (Image* right = _imageRollThrottleTrainingRightSideBorder.Get()) right->SetColor(FRAME_OTHER);
    if (Image* left = _imageRollThrottleTrainingLeftSideBorder.Get()) left->SetColor(FRAME_TARGET);
}

void IngameScreen::OnRollThrottleTrainingLeftSideComplete() {
    SetMark(_imageRollThrottleTrainingLeftSide.Get(), true);
    if (Image* left = _imageRollThrottleTrainingLeftSideBorder.Get()) left->SetColor(FRAME_OTHER);
}

void IngameScreen::UpdateRollThrottleTrainingDronePosition(float z) {
    if (GameObject* line = _gameObjectRollThrottleTrainingPositionLine.Get())
        if (auto* rect = line->GetTransformAs<RectTransform>()) rect->SetAnchoredPosition({-z, 0});
}

void IngameScreen::ResetRollThrottleTrainingObjective() {
    SetMark(_imageRollThrottleTrainingRightSide.Get(), false);
    SetMark(_imageRollThrottleTrainingLeftSide.Get(), false);
    if (Image* right = _imageRollThrottleTrainingRightSideBorder.Get()) right->SetColor(FRAME_TARGET);
    if (Image* left = _imageRollThrottleTrainingLeftSideBorder.Get()) left->SetColor(FRAME_OTHER);
}

void IngameScreen::SetActiveFlightModesTrainingObjective(bool active) {
    SetActive(_gameObjectTrainingFlightModesObjective, active);
}

void IngameScreen::UpdateFlightModesTrainingTimeLeft(float value) {
    SetNumber(_textFlightModesTrainingTimeLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::UpdateFlightModesTrainingFlightMode() {
    if (!SettingsReadable()) return;
    SetText(_textFlightModesTrainingFlightMode.Get(), FlightModeName());
}

}  // namespace nimbrel
