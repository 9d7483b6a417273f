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

void IngameScreen::SetElements(const Elements& elements) {
    _elements = elements;
}

void IngameScreen::SetTrainingElements(const TrainingElements& elements) {
    _trainingElements = elements;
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

namespace {

// One row of the display's wiring: an event and the display's handler for it, added or removed.
using Wiring = void (*)(IngameScreen*, bool);

template <auto EVENT, auto HANDLER>
void Wire(IngameScreen* screen, bool subscribe) {
    if (subscribe)
        EVENT->Add(screen, HANDLER);
    else
        EVENT->Remove(screen, HANDLER);
}

constexpr Wiring FLIGHT_WIRING[] = {
    Wire<&SettingsManager::OnFileVerificationCompleted, &IngameScreen::OnFileVerificationCompleted>,
    Wire<&SettingsManager::OnSettingsApplied, &IngameScreen::OnSettingsApplied>,
    Wire<&ApplicationManager::OnGameSceneRestart, &IngameScreen::OnGameSceneRestart>,
    Wire<&TrackGeneratorController::OnTrackGenerated, &IngameScreen::OnTrackGeneratedCallback>,
    Wire<&TrackGeneratorController::OnTrackDestroyed, &IngameScreen::OnTrackDestroyedCallback>,
    Wire<&JoystickManager::OnArmStateFailed, &IngameScreen::OnArmStateFailedCallback>,
    Wire<&JoystickManager::OnArmStateUpdate, &IngameScreen::OnArmStateUpdateCallback>,
    Wire<&JoystickManager::OnFlightModeChanged, &IngameScreen::OnFlightModeChanged>,
    Wire<&MapBoundsController::OnDroneBeyondAllowedDistance, &IngameScreen::OnDroneEntersBounds>,
    Wire<&MapBoundsController::OnDroneWithinAllowedDistance, &IngameScreen::OnDroneOutsideBounds>,
};

// The same for the events of one race controller, which are its own rather than static.
template <class Owner>
using OwnedWiring = void (*)(Owner*, IngameScreen*, bool);

template <auto EVENT, auto HANDLER, class Owner>
void WireOn(Owner* owner, IngameScreen* screen, bool subscribe) {
    if (subscribe)
        (owner->*EVENT).Add(screen, HANDLER);
    else
        (owner->*EVENT).Remove(screen, HANDLER);
}

constexpr OwnedWiring<TrackLapController> LAP_WIRING[] = {
    WireOn<&TrackLapController::OnRaceStarted, &IngameScreen::OnRaceStartedCallback>,
    WireOn<&TrackLapController::OnRaceFinished, &IngameScreen::OnRaceFinishedCallback>,
    WireOn<&TrackLapController::OnLapFinished, &IngameScreen::OnLapFinishedCallback>,
    WireOn<&TrackLapController::OnRaceRestarted, &IngameScreen::OnRaceRestartedCallback>,
};

constexpr OwnedWiring<TrackHighscoreController> HIGHSCORE_WIRING[] = {
    WireOn<&TrackHighscoreController::OnHighscoreDataLoaded, &IngameScreen::OnHighscoreDataLoadedCallback>,
    WireOn<&TrackHighscoreController::OnNewBestTime, &IngameScreen::OnNewBestTimeCallback>,
    WireOn<&TrackHighscoreController::OnTopPickTime, &IngameScreen::OnTopPickTimeCallback>,
    WireOn<&TrackHighscoreController::OnNoHighscore, &IngameScreen::OnNoHighscoreCallback>,
};

template <class Owner, size_t N>
void WireAll(const OwnedWiring<Owner> (&table)[N], Owner* owner, IngameScreen* screen, bool subscribe) {
    for (OwnedWiring<Owner> wire : table) wire(owner, screen, subscribe);
}

}  // namespace

void IngameScreen::OnEnable() {
    for (Wiring wire : FLIGHT_WIRING) wire(this, true);
    SubscribeRace(true);
    SubscribeTraining(true);
    // The clock dies with a disable; it runs for as long as the display does.
    if (!_clockRoutine.IsRunning()) _clockRoutine = StartRoutine(ClockRoutine());
}

void IngameScreen::OnDisable() {
    for (Wiring wire : FLIGHT_WIRING) wire(this, false);
    SubscribeRace(false);
    SubscribeTraining(false);
}

void IngameScreen::SubscribeRace(bool subscribe) {
    if (subscribe) {
        // The race controllers' events belong to the track manager's own objects.
        if (TrackLapController* lap = LapController()) {
            WireAll(LAP_WIRING, lap, this, true);
            _subscribedLap = lap;
        }
        if (TrackHighscoreController* highscore = HighscoreController()) {
            WireAll(HIGHSCORE_WIRING, highscore, this, true);
            _subscribedHighscore = highscore;
        }
        return;
    }
    if (auto* lap = static_cast<TrackLapController*>(_subscribedLap.Get()))
        WireAll(LAP_WIRING, lap, this, false);
    if (auto* highscore = static_cast<TrackHighscoreController*>(_subscribedHighscore.Get()))
        WireAll(HIGHSCORE_WIRING, highscore, this, false);
    _subscribedLap = nullptr;
    _subscribedHighscore = nullptr;
}

namespace {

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
    SetText(_elements.TextCurrentDateTime.Get(), FormatDateTime(DateTime::Now(), CLOCK_FORMAT));
    RectTransform* box = _elements.LeftAnalogBox.Get();
    RectTransform* pointer = _elements.LeftAnalogPointer.Get();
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
        SetNumber(_elements.TextAverageFramePerSeconds.Get(), app->AverageFPSCount(), ZERO_FLOATING_POINT);

    // Until the settings are verified there is no applied value to read: the view counts as off.
    SettingsManager* settings = SettingsReadable() ? SettingsManager::Instance() : nullptr;
    const bool hudOn = settings && settings->GeneralSettings().JoystickHUD == 1;
    GameObject* view = _elements.GameObjectJoystickView.Get();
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
    if (RectTransform* right = _elements.RightAnalogPointer.Get())
        right->SetAnchoredPosition({sticks->Roll() / _joystickDivisor, sticks->Pitch() / _joystickDivisor});
    if (RectTransform* left = _elements.LeftAnalogPointer.Get())
        left->SetAnchoredPosition(
            {sticks->Yaw() / _joystickDivisor, -m + m * (sticks->Throttle() / 1000 - 1) * 2});
}

// ---- routines ----

Routine IngameScreen::ClockRoutine() {
    while (true) {
        SetText(_elements.TextCurrentDateTime.Get(), FormatDateTime(DateTime::Now(), CLOCK_FORMAT));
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
    Text* text = _elements.TextLapDifferenceTime.Get();
    if (!text) co_return;
    std::string shown = FormatNumber(d, LAP_TIME_FLOATING_POINT);
    text->SetText(d > 0 ? "+" + shown : shown);
    text->SetColor(d > 0 && hadBest ? DIFFERENCE_SLOWER : DIFFERENCE_FASTER);
    text->SetEnabled(true);
    co_await WaitForSeconds(DIFFERENCE_SHOWN_SECONDS);
    if (Text* still = _elements.TextLapDifferenceTime.Get()) still->SetEnabled(false);
}

// ---- entry points ----

void IngameScreen::UpdateDroneVelocity(std::string_view text) {
    SetText(_elements.TextVelocity.Get(), text);
}

void IngameScreen::UpdateDroneAltitude(std::string_view text) {
    SetText(_elements.TextAltitude.Get(), text);
}

void IngameScreen::UpdateLapTime(std::string_view text) {
    SetText(_elements.TextLapTime.Get(), text);
}

void IngameScreen::UpdateLapCount(std::string_view text) {
    SetText(_elements.TextLapCount.Get(), text);
}

void IngameScreen::UpdateBestLapTime(std::string_view text) {
    SetText(_elements.TextBestLaptTime.Get(), text);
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
    SetText(_elements.TextFlightMode.Get(), FlightModeName());
}

void IngameScreen::ApplyStickViewSetting() {
    if (!SettingsReadable()) return;
    SetActive(_elements.GameObjectJoystickView,
              SettingsManager::Instance()->GeneralSettings().JoystickHUD == 1);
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
    SetActive(_elements.GameObjectFPS, true);
    SetActive(_elements.GameObjectFlightMode, true);
    SetActive(_elements.GameObjectArmStatus, true);
    SetActive(_elements.GameObjectAltitude, true);
    SetActive(_elements.GameObjectVelocity, true);
    SetActive(_elements.GameObjectBestLap, false);
    SetActive(_elements.GameObjectLapCount, false);
    SetActive(_elements.GameObjectLapTime, false);
    SetActive(_trainingElements.GameObjectTraining, false);
    SetActive(_elements.GameObjectOutsideBounds, false);
}

void IngameScreen::ShowRacingHUD() {
    SetActive(_elements.GameObjectFPS, true);
    SetActive(_elements.GameObjectFlightMode, true);
    SetActive(_elements.GameObjectArmStatus, true);
    SetActive(_elements.GameObjectAltitude, true);
    SetActive(_elements.GameObjectVelocity, true);
    SetActive(_elements.GameObjectBestLap, true);
    SetActive(_elements.GameObjectLapCount, true);
    SetActive(_elements.GameObjectLapTime, true);
    SetActive(_trainingElements.GameObjectTraining, false);
    SetActive(_elements.GameObjectOutsideBounds, false);
}

void IngameScreen::ShowTrainingHUD() {
    SetActive(_elements.GameObjectFPS, false);
    SetActive(_elements.GameObjectFlightMode, false);
    SetActive(_elements.GameObjectCurrentTime, false);
    SetActive(_elements.GameObjectArmStatus, false);
    SetActive(_elements.GameObjectAltitude, false);
    SetActive(_elements.GameObjectVelocity, false);
    SetActive(_elements.GameObjectBestLap, false);
    SetActive(_elements.GameObjectLapCount, false);
    SetActive(_elements.GameObjectLapTime, false);
    SetActive(_trainingElements.GameObjectTraining, true);
    SetActive(_elements.GameObjectOutsideBounds, false);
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
    SetActive(_elements.GameObjectOutsideBounds, false);
    StopLapTimeUpdateCoroutine();
}

void IngameScreen::OnTrackGeneratedCallback() {
    SetLapCountText();
    SetLapTimeText();
    if (Text* difference = _elements.TextLapDifferenceTime.Get()) difference->SetEnabled(false);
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
    SetNumber(_elements.TextBestLaptTime.Get(), highscoreData.TrackTimes.front(), LAP_TIME_FLOATING_POINT);
}

void IngameScreen::OnNewBestTimeCallback(float time) {
    SetNumber(_elements.TextBestLaptTime.Get(), time, LAP_TIME_FLOATING_POINT);
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnTopPickTimeCallback(float time) {
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnNoHighscoreCallback(float time) {
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnArmStateFailedCallback() {
    SetActive(_elements.GameObjectArmWarning, true);
}

void IngameScreen::OnArmStateUpdateCallback(bool isArmed) {
    SetText(_elements.TextArmStatus.Get(),
            LocalizationManager::Translate(isArmed ? TERM_ARMED : TERM_DISARMED));
}

void IngameScreen::OnFlightModeChanged(int) {
    UpdateDroneSettingsView();
    if (_trainingElements.GameObjectTrainingFlightModesObjective.Get()) UpdateFlightModesTrainingFlightMode();
}

void IngameScreen::OnDroneEntersBounds() {
    SetActive(_elements.GameObjectOutsideBounds, true);
}

void IngameScreen::OnDroneOutsideBounds() {
    SetActive(_elements.GameObjectOutsideBounds, false);
}

// ---- training ----

void IngameScreen::SetMark(Image* image, bool complete) {
    if (!image) return;
    image->SetSprite(complete ? _trainingElements.SpriteComplete : _trainingElements.SpriteIncomplete);
    image->SetColor(complete ? MARK_COMPLETE : MARK_INCOMPLETE);
}

void IngameScreen::SetActiveTrainingObject(bool active) {
    SetActive(_trainingElements.GameObjectTraining, active);
}

void IngameScreen::UpdateTrainingInstructions(const std::string& text) {
    SetText(_trainingElements.TextTrainingInstructions.Get(), text);
}

void IngameScreen::SetActiveTrainingCorrection(bool active) {
    SetActive(_trainingElements.GameObjectTrainingCorrection, active);
}

void IngameScreen::UpdateTrainingCorrection(const std::string& text) {
    SetText(_trainingElements.TextTrainingCorrection.Get(), text);
}

void IngameScreen::SetActiveArmTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingArmObjective, active);
}

void IngameScreen::OnArmTrainingArmComplete() {
    SetMark(_trainingElements.ImageArmTrainingArmed.Get(), true);
}

void IngameScreen::OnArmTrainingDisarmComplete() {
    SetMark(_trainingElements.ImageArmTrainingDisarmed.Get(), true);
}

void IngameScreen::ResetArmTrainingObjective() {
    SetMark(_trainingElements.ImageArmTrainingArmed.Get(), false);
    SetMark(_trainingElements.ImageArmTrainingDisarmed.Get(), false);
}

void IngameScreen::SetActiveThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingThrottleObjective, active);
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
    PlaceBand(_trainingElements.GameObjectThrottleTrainingBoundArea.Get(), lower, upper);
}

void IngameScreen::UpdateThrottleTrainingTimeLeft(float value) {
    SetNumber(_trainingElements.TextThrottleTrainingTimeLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::UpdateThrottleTrainingDroneAltitude(float altitude) {
    PlaceAltitudeMarker(_trainingElements.GameObjectThrottleTrainingAltitudeLine.Get(), altitude);
}

void IngameScreen::SetActiveYawTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingYawObjective, active);
    SetActive(_trainingElements.GameObjectYawThrottleTrainingHeightGauge, false);
}

void IngameScreen::SetActiveYawThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingYawObjective, active);
    SetActive(_trainingElements.GameObjectYawThrottleTrainingHeightGauge, active);
}

void IngameScreen::SetYawThrottleTrainingBounds(float lower, float upper) {
    PlaceBand(_trainingElements.GameObjectYawThrottleTrainingBoundArea.Get(), lower, upper);
}

void IngameScreen::UpdateYawThrottleTrainingDroneAltitude(float altitude) {
    PlaceAltitudeMarker(_trainingElements.GameObjectYawThrottleTrainingAltitudeLine.Get(), altitude);
}

void IngameScreen::OnYawTrainingRightTurnComplete() {
    SetMark(_trainingElements.ImageYawTrainingRightTurn.Get(), true);
}

void IngameScreen::OnYawTrainingLeftTurnComplete() {
    SetMark(_trainingElements.ImageYawTrainingLeftTurn.Get(), true);
}

void IngameScreen::ResetYawTrainingObjective() {
    SetMark(_trainingElements.ImageYawTrainingRightTurn.Get(), false);
    SetMark(_trainingElements.ImageYawTrainingLeftTurn.Get(), false);
}

void IngameScreen::SetActivePitchTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingPitchObjective, active);
}

void IngameScreen::OnPitchTrainingFrontFlipComplete() {
    SetMark(_trainingElements.ImagePitchTrainingFrontFlip.Get(), true);
}

void IngameScreen::OnPitchTrainingBackFlipComplete() {
    SetMark(_trainingElements.ImagePitchTrainingBackFlip.Get(), true);
}

void IngameScreen::ResetPitchTrainingObjective() {
    SetMark(_trainingElements.ImagePitchTrainingFrontFlip.Get(), false);
    SetMark(_trainingElements.ImagePitchTrainingBackFlip.Get(), false);
}

void IngameScreen::SetActivePitchThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingPitchThrottleObjective, active);
}

void IngameScreen::UpdatePitchThrottleTrainingDistanceLeft(float value) {
    SetNumber(_trainingElements.TextPitchThrottleTrainingDistanceLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::SetActiveRollTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingRollObjective, active);
}

void IngameScreen::OnRollTrainingRightSideComplete() {
    SetMark(_trainingElements.ImageRollTrainingRightRoll.Get(), true);
}

void IngameScreen::OnRollTrainingLeftSideComplete() {
    SetMark(_trainingElements.ImageRollTrainingLeftRoll.Get(), true);
}

void IngameScreen::ResetRollTrainingObjective() {
    SetMark(_trainingElements.ImageRollTrainingRightRoll.Get(), false);
    SetMark(_trainingElements.ImageRollTrainingLeftRoll.Get(), false);
}

void IngameScreen::SetActiveRollThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingRollThrottleObjective, active);
}

void IngameScreen::OnRollThrottleTrainingRightSideComplete() {
    SetMark(_trainingElements.ImageRollThrottleTrainingRightSide.Get(), true);
    if (Image* right = _trainingElements.ImageRollThrottleTrainingRightSideBorder.Get())
        right->SetColor(FRAME_OTHER);
    if (Image* left = _trainingElements.ImageRollThrottleTrainingLeftSideBorder.Get())
        left->SetColor(FRAME_TARGET);
}

void IngameScreen::OnRollThrottleTrainingLeftSideComplete() {
    SetMark(_trainingElements.ImageRollThrottleTrainingLeftSide.Get(), true);
    if (Image* left = _trainingElements.ImageRollThrottleTrainingLeftSideBorder.Get())
        left->SetColor(FRAME_OTHER);
}

void IngameScreen::UpdateRollThrottleTrainingDronePosition(float z) {
    if (GameObject* line = _trainingElements.GameObjectRollThrottleTrainingPositionLine.Get())
        if (auto* rect = line->GetTransformAs<RectTransform>()) rect->SetAnchoredPosition({-z, 0});
}

void IngameScreen::ResetRollThrottleTrainingObjective() {
    SetMark(_trainingElements.ImageRollThrottleTrainingRightSide.Get(), false);
    SetMark(_trainingElements.ImageRollThrottleTrainingLeftSide.Get(), false);
    if (Image* right = _trainingElements.ImageRollThrottleTrainingRightSideBorder.Get())
        right->SetColor(FRAME_TARGET);
    if (Image* left = _trainingElements.ImageRollThrottleTrainingLeftSideBorder.Get())
        left->SetColor(FRAME_OTHER);
}

void IngameScreen::SetActiveFlightModesTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingFlightModesObjective, active);
}

void IngameScreen::UpdateFlightModesTrainingTimeLeft(float value) {
    SetNumber(_trainingElements.TextFlightModesTrainingTimeLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::UpdateFlightModesTrainingFlightMode() {
    if (!SettingsReadable()) return;
    SetText(_trainingElements.TextFlightModesTrainingFlightMode.Get(), FlightModeName());
}

}  // namespace nimbrel
