/*
 * Shows flight data, race progress and training objectives during a flight. Outside events arrive
 * through the handlers hooked in OnEnable, which write into texts, switch objects on or off or set
 * marks; LateUpdate handles the frame rate and stick view, and routines drive the clock, the
 * running lap time and the brief time difference. The generated track's type picks one of three
 * layouts. Scene parts, race controllers and the loaded track may be absent, so they are checked
 * where they are used, and settings are read only once they are verified.
 */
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
#include "race/TrackGeneratorController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "screens/IngameScreenWiring.h"

namespace nimbrel {
namespace {

// Upper bound for the clamp in FlightModeName; it has to match the number of entries in
// DroneSettings::FlightModeOptions.
constexpr int FLIGHT_MODE_COUNT = 3;

// Formats into a stack buffer and copies into the text's storage: no heap work for a text that changes
// every frame.
void SetNumber(Text* text, double value, std::string_view format) {
    // A text that the scene did not provide is skipped, so callers pass the field on without a
    // check.
    if (!text) return;
    char buffer[48];
    // The formatter returns the number of characters written, and that count sets the length of
    // the view, so no terminator is needed.
    text->AssignText({buffer, FormatNumberTo(buffer, sizeof buffer, value, format)});
}

void SetText(Text* text, std::string_view value) {
    if (text) text->AssignText(value);
}

// Looked up on each call instead of being cached, so callers get the track manager's current
// controller, or null when there is no manager.
TrackLapController* LapController() {
    TrackManager* manager = TrackManager::Instance();
    return manager ? manager->TrackLapController() : nullptr;
}

TrackHighscoreController* HighscoreController() {
    TrackManager* manager = TrackManager::Instance();
    return manager ? manager->TrackHighscoreController() : nullptr;
}

// Null when the manager, the generator or the track itself is absent; callers then fall back to a
// freestyle layout or a lap count of 0.
const TrackData* LoadedTrack() {
    TrackManager* manager = TrackManager::Instance();
    TrackGeneratorController* generator = manager ? manager->TrackGeneratorController() : nullptr;
    return generator ? generator->TrackData() : nullptr;
}

}  // namespace

void IngameScreen::SetActive(GameObject* go, bool active) {
    // Takes null for a part that is not set, which lets the layout and training methods switch
    // parts without checking each one.
    if (go) go->SetActive(active);
}

void IngameScreen::SetElements(const Elements& elements) {
    _elements = elements;
}

void IngameScreen::SetTrainingElements(const TrainingElements& elements) {
    _trainingElements = elements;
    // The marks are rebuilt from the new sprites, so elements have to be set before an objective
    // is marked or reset.
    _marks = ObjectiveMarks(elements.SpriteIncomplete, elements.SpriteComplete);
}

// ---- lifecycle ----

void IngameScreen::Awake() {
    // The newest screen becomes the instance; OnDestroy clears it only if it still points to the
    // screen being destroyed, so an old screen cannot wipe out its successor.
    _instance = this;
    FlightDataDisplay::Register(this);
    _clockRoutine = StartRoutine(ClockRoutine());
}

void IngameScreen::OnDestroy() {
    FlightDataDisplay::Unregister(this);
    if (_instance == this) _instance = nullptr;
}

void IngameScreen::OnEnable() {
    IngameScreenWiring::Flight(*this, true);
    // Race events are hooked only if the controllers exist at this moment; otherwise the next
    // enable tries again.
    SubscribeRace(true);
    IngameScreenWiring::Training(*this, true);
    // The clock dies with a disable; it runs for as long as the display does.
    if (!_clockRoutine.IsRunning()) _clockRoutine = StartRoutine(ClockRoutine());
}

void IngameScreen::OnDisable() {
    IngameScreenWiring::Flight(*this, false);
    SubscribeRace(false);
    IngameScreenWiring::Training(*this, false);
}

void IngameScreen::SubscribeRace(bool subscribe) {
    if (subscribe) {
        // The race controllers' events belong to the track manager's own objects.
        if (TrackLapController* lap = LapController()) {
            IngameScreenWiring::Lap(*lap, *this, true);
            // Remembered so that disabling unhooks the very object that was hooked, even if the
            // track manager holds another controller by then or is gone.
            _subscribedLap = lap;
        }
        if (TrackHighscoreController* highscore = HighscoreController()) {
            IngameScreenWiring::Highscore(*highscore, *this, true);
            _subscribedHighscore = highscore;
        }
        return;
    }
    // The field is assigned only from a TrackLapController above, which is what makes this cast
    // valid; the highscore field follows the same rule.
    if (auto* lap = static_cast<TrackLapController*>(_subscribedLap.Get()))
        IngameScreenWiring::Lap(*lap, *this, false);
    if (auto* highscore = static_cast<TrackHighscoreController*>(_subscribedHighscore.Get()))
        IngameScreenWiring::Highscore(*highscore, *this, false);
    // Forgotten after unhooking, so a second disable finds nothing left to unhook.
    _subscribedLap = nullptr;
    _subscribedHighscore = nullptr;
}

void IngameScreen::Start() {
    // The scene hands over the clock's text after creation, so the first reading is shown here too.
    SetText(_elements.TextCurrentDateTime.Get(), FormatDateTime(DateTime::Now(), CLOCK_FORMAT));
    RectTransform* box = _elements.LeftAnalogBox.Get();
    RectTransform* pointer = _elements.LeftAnalogPointer.Get();
    // Measured once, so a box resized later keeps the old scale. A missing box counts as width 0,
    // which ends in a divisor of 0 and leaves the pointers alone.
    _joystickBoxWidth = box ? box->Size().x : 0.0f;
    // Half the box minus half the pointer is the farthest the centre can move with the pointer
    // still inside: a box of 100 and a pointer of 20 give 50 - 10 = 40. Dividing a stick value by
    // STICK_RANGE / 40 then puts full deflection exactly at 40.
    _joystickPointerMaxRightPosition = _joystickBoxWidth / 2 - (pointer ? pointer->Size().x : 0.0f) / 2;
    // A box no wider than its pointer leaves the pointers at the centre rather than dividing by zero.
    _joystickDivisor =
        _joystickPointerMaxRightPosition > 0 ? STICK_RANGE / _joystickPointerMaxRightPosition : 0.0f;
    _joystickStartingThrottlePosition = -_joystickPointerMaxRightPosition;
}

bool IngameScreen::SettingsReadable() const {
    // The flag covers a completion event heard by this screen; asking the manager covers a screen
    // that was enabled after the verification had already finished.
    if (_settingsVerified) return true;
    SettingsManager* settings = SettingsManager::Instance();
    return settings && settings->IsVerified();
}

void IngameScreen::LateUpdate() {
    if (ApplicationManager* app = ApplicationManager::Instance())
        SetNumber(_elements.TextAverageFramePerSeconds.Get(), app->AverageFPSCount(), ZERO_FLOATING_POINT);

    // Until the settings are verified there is no applied value to read: the view counts as off.
    SettingsManager* settings = SettingsReadable() ? SettingsManager::Instance() : nullptr;
    // With the setting off, this method leaves the view's visibility alone; ApplyStickViewSetting
    // is what hides it then.
    const bool hudOn = settings && settings->GeneralSettings().JoystickHUD == 1;
    GameObject* view = _elements.GameObjectJoystickView.Get();
    InputManager* input = InputManager::Instance();
    const bool connected = input && input->IsAnyJoystickConnected();
    if (view && hudOn) {
        // Follows plugging and unplugging while the setting is on. The ActiveSelf tests keep
        // SetActive to real changes instead of calling it on each frame.
        if (!connected && view->ActiveSelf()) {
            view->SetActive(false);
            return;
        }
        if (connected && !view->ActiveSelf()) view->SetActive(true);
    }
    if (!hudOn || !connected) return;
    JoystickManager* sticks = JoystickManager::Instance();
    // A divisor of 0 means the box has no room for movement, so this check must stay ahead of the
    // divisions below.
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
        // Written before the wait, so a restarted clock shows the current time at once instead of
        // after a full refresh interval.
        SetText(_elements.TextCurrentDateTime.Get(), FormatDateTime(DateTime::Now(), CLOCK_FORMAT));
        co_await WaitForSeconds(CLOCK_REFRESH_SECONDS);
    }
}

Routine IngameScreen::LapTimeRoutine() {
    while (true) {
        // Waits first, so the text takes the stopwatch value after the frame's updates have run.
        // The first write therefore comes at the end of a frame, and OnRaceStartedCallback fills
        // the text itself before starting this.
        co_await WaitForEndOfFrame();
        SetLapTimeText();
    }
}

Routine IngameScreen::DisplayRaceTimeDifferenceCoroutine(float time) {
    TrackHighscoreController* highscore = HighscoreController();
    // An empty list means there is nothing to compare with. The best time then counts as 0 and the
    // full time is shown as the difference, but in the faster colour.
    const bool hadBest = highscore && !highscore->HighscoreData().TrackTimes.empty();
    const float best = hadBest ? highscore->HighscoreData().TrackTimes.front() : 0.0f;
    const float d = time - best;
    Text* text = _elements.TextLapDifferenceTime.Get();
    if (!text) co_return;
    std::string shown = FormatNumber(d, LAP_TIME_FLOATING_POINT);
    // Negative numbers bring their own sign, so only a slower time needs one added. Against a best
    // of 30, a time of 31.5 shows +1.5 in the slower colour, and 29 shows -1 in the faster one; an
    // equal time gets no plus.
    text->SetText(d > 0 ? "+" + shown : shown);
    text->SetColor(d > 0 && hadBest ? DIFFERENCE_SLOWER : DIFFERENCE_FASTER);
    text->SetEnabled(true);
    co_await WaitForSeconds(DIFFERENCE_SHOWN_SECONDS);
    // Looked up again, because the text may have been destroyed while the routine was waiting.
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
    // Can be called when no routine is running; the handle is cleared either way, so the running
    // checks in the race handlers start from a known state.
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
    // This follows the setting alone. If it is on but no joystick is connected, LateUpdate hides
    // the view again.
    SetActive(_elements.GameObjectJoystickView,
              SettingsManager::Instance()->GeneralSettings().JoystickHUD == 1);
}

void IngameScreen::SetLapCountText() {
    TrackLapController* lap = LapController();
    const TrackData* track = LoadedTrack();
    char buffer[48];
    // The iterator counts from 0 and the display from 1, so iterator 0 on a three-lap track reads
    // 1/3. The first number may use at most 20 of the 48 characters, which leaves room for the
    // slash and the second number.
    std::size_t at = FormatNumberTo(buffer, 20, lap ? lap->LapIterator() + 1 : 1, ZERO_FLOATING_POINT);
    buffer[at++] = '/';
    // Writes straight after the slash with the space that remains; the final length is the sum of
    // both parts and the slash.
    at += FormatNumberTo(buffer + at, sizeof buffer - at, track ? track->LapCount : 0, ZERO_FLOATING_POINT);
    UpdateLapCount({buffer, at});
}

void IngameScreen::SetLapTimeText() {
    TrackLapController* lap = LapController();
    char buffer[48];
    // Uses a stack buffer because LapTimeRoutine calls this once per frame; without a lap
    // controller the text shows zero.
    UpdateLapTime({buffer, FormatNumberTo(buffer, sizeof buffer, lap ? lap->CurrentStopwatchTime() : 0.0f,
                                          LAP_TIME_FLOATING_POINT)});
}

// ---- layouts ----

void IngameScreen::ShowFreestyleHUD() {
    // The three flags stand for flight data, lap displays and the lesson panel. Freestyle shows
    // just the flight data, a race adds the laps and a lesson shows only its own panel.
    ShowLayout(true, false, false);
}

void IngameScreen::ShowRacingHUD() {
    ShowLayout(true, true, false);
}

void IngameScreen::ShowTrainingHUD() {
    SetActive(_elements.GameObjectCurrentTime, false);
    ShowLayout(false, false, true);
}

// The clock is left as built; only a lesson hides it (in ShowTrainingHUD).
void IngameScreen::ShowLayout(bool flightData, bool laps, bool lesson) {
    SetActive(_elements.GameObjectFPS, flightData);
    SetActive(_elements.GameObjectFlightMode, flightData);
    SetActive(_elements.GameObjectArmStatus, flightData);
    SetActive(_elements.GameObjectAltitude, flightData);
    SetActive(_elements.GameObjectVelocity, flightData);
    SetActive(_elements.GameObjectBestLap, laps);
    SetActive(_elements.GameObjectLapCount, laps);
    SetActive(_elements.GameObjectLapTime, laps);
    SetActive(_trainingElements.GameObjectTraining, lesson);
    // Cleared for each layout, so a bounds warning from the previous flight does not carry over to
    // a new track.
    SetActive(_elements.GameObjectOutsideBounds, false);
}

// ---- handlers ----

void IngameScreen::OnFileVerificationCompleted() {
    // Set first, because both calls below return early while SettingsReadable() is false.
    _settingsVerified = true;
    UpdateDroneSettingsView();
    ApplyStickViewSetting();
}

void IngameScreen::OnSettingsApplied() {
    // Repeats the two updates made after verification, so a changed flight mode or stick view
    // shows without a scene restart.
    UpdateDroneSettingsView();
    ApplyStickViewSetting();
}

void IngameScreen::OnGameSceneRestart() {
    SetActive(_elements.GameObjectOutsideBounds, false);
    // The lap routine has no end of its own, so a restart in the middle of a race has to stop it;
    // otherwise the next race start would find it running and be refused.
    StopLapTimeUpdateCoroutine();
}

void IngameScreen::OnTrackGeneratedCallback() {
    // The texts are filled before the layout is chosen, so a race display that becomes visible
    // already shows the new track's lap count and time.
    SetLapCountText();
    SetLapTimeText();
    if (Text* difference = _elements.TextLapDifferenceTime.Get()) difference->SetEnabled(false);
    const TrackData* track = LoadedTrack();
    // With no loaded track the type falls back to freestyle, and the final branch below sends
    // other types there too.
    const TrackType type = track ? track->TrackType : TrackType::FREESTYLE;
    if (type == TrackType::TRAINING)
        ShowTrainingHUD();
    else if (type == TrackType::RACE)
        ShowRacingHUD();
    else
        ShowFreestyleHUD();
}

void IngameScreen::OnTrackDestroyedCallback() {
    // Tracks can be removed in mid-race, so the endless lap routine is stopped here as well.
    StopLapTimeUpdateCoroutine();
    SetActiveTrainingObject(false);
    SetActiveTrainingCorrection(false);
    SetActiveThrottleTrainingObjective(false);
    // Also hides the height gauge, so the combined yaw and throttle lesson needs no call of its
    // own.
    SetActiveYawTrainingObjective(false);
    // The marks are reset along with hiding, so the next run of the lesson does not open with
    // turns already ticked off.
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
    // A second start during a race is refused with a warning, so two routines do not write the
    // same text and the first one's handle is not lost.
    if (_coroutineTrackLapTimeUpdate.IsRunning()) {
        Log::Warning(SOMETHING_WENT_WRONG);
        return;
    }
    // Shown right away, as the routine's first write comes only at the end of a frame.
    SetLapCountText();
    SetLapTimeText();
    StopLapTimeUpdateCoroutine();
    _coroutineTrackLapTimeUpdate = StartRoutine(LapTimeRoutine());
}

void IngameScreen::OnRaceFinishedCallback() {
    // This also happens when a restart or the removal of the track stopped the routine first; the
    // text then keeps what it last showed.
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
    // The lap's own time is not needed here: the routine keeps the time text current, and only the
    // counter moves.
    SetLapCountText();
}

void IngameScreen::OnRaceRestartedCallback() {
    // Only the texts are refreshed. The lap routine is left as it is, so one that is running goes
    // on with the stopwatch's new value.
    SetLapCountText();
    SetLapTimeText();
}

void IngameScreen::OnHighscoreDataLoadedCallback(const HighscoreData& highscoreData) {
    // An empty list has no first entry to read, so a fixed text takes the place of the number.
    if (highscoreData.TrackTimes.empty()) {
        UpdateBestLapTime(NO_BEST_TIME_SET);
        return;
    }
    // The first entry counts as the best time, the same reading as in
    // DisplayRaceTimeDifferenceCoroutine.
    SetNumber(_elements.TextBestLaptTime.Get(), highscoreData.TrackTimes.front(), LAP_TIME_FLOATING_POINT);
}

void IngameScreen::OnNewBestTimeCallback(float time) {
    // Written from the event's own value, so the display does not wait for the highscore list to
    // be loaded again.
    SetNumber(_elements.TextBestLaptTime.Get(), time, LAP_TIME_FLOATING_POINT);
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnTopPickTimeCallback(float time) {
    // The time made the list without beating the best, so the best lap text stays and only the
    // difference is shown.
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnNoHighscoreCallback(float time) {
    // Even a time that misses the list gets its difference shown for a moment.
    StartRoutine(DisplayRaceTimeDifferenceCoroutine(time));
}

void IngameScreen::OnArmStateFailedCallback() {
    // Only the showing happens here; hiding it again is the sort of job that HideAfterSeconds does
    // for an object.
    SetActive(_elements.GameObjectArmWarning, true);
}

void IngameScreen::OnArmStateUpdateCallback(bool isArmed) {
    SetText(_elements.TextArmStatus.Get(),
            LocalizationManager::Translate(isArmed ? TERM_ARMED : TERM_DISARMED));
}

void IngameScreen::OnFlightModeChanged(int) {
    UpdateDroneSettingsView();
    // The training panel has a flight mode text of its own, which has to follow the change too. It
    // is updated even while the panel is hidden, so it is right when the panel opens.
    if (_trainingElements.GameObjectTrainingFlightModesObjective.Get()) UpdateFlightModesTrainingFlightMode();
}

void IngameScreen::OnDroneEntersBounds() {
    SetActive(_elements.GameObjectOutsideBounds, true);
}

void IngameScreen::OnDroneOutsideBounds() {
    SetActive(_elements.GameObjectOutsideBounds, false);
}

// ---- training ----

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
    // Arming and disarming are marked separately, so the lesson can tick off one step while the
    // other is still open.
    _marks.SetMark(_trainingElements.ImageArmTrainingArmed.Get(), true);
}

void IngameScreen::OnArmTrainingDisarmComplete() {
    _marks.SetMark(_trainingElements.ImageArmTrainingDisarmed.Get(), true);
}

void IngameScreen::ResetArmTrainingObjective() {
    // Both marks go back to incomplete together, so a repeated lesson starts from the beginning.
    _marks.SetMark(_trainingElements.ImageArmTrainingArmed.Get(), false);
    _marks.SetMark(_trainingElements.ImageArmTrainingDisarmed.Get(), false);
}

void IngameScreen::SetActiveThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingThrottleObjective, active);
}

void IngameScreen::SetThrottleTrainingBounds(float lower, float upper) {
    // The band and the altitude marker are placed by the same helper class, so the marker can be
    // read against the band.
    ObjectiveMarks::PlaceBand(_trainingElements.GameObjectThrottleTrainingBoundArea.Get(), lower, upper);
}

void IngameScreen::UpdateThrottleTrainingTimeLeft(float value) {
    SetNumber(_trainingElements.TextThrottleTrainingTimeLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::UpdateThrottleTrainingDroneAltitude(float altitude) {
    ObjectiveMarks::PlaceAltitudeMarker(_trainingElements.GameObjectThrottleTrainingAltitudeLine.Get(),
                                        altitude);
}

void IngameScreen::SetActiveYawTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingYawObjective, active);
    // The yaw lesson shares its panel with the combined yaw and throttle lesson, so the gauge is
    // hidden whether the panel is switched on or off.
    SetActive(_trainingElements.GameObjectYawThrottleTrainingHeightGauge, false);
}

void IngameScreen::SetActiveYawThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingYawObjective, active);
    // Here the gauge follows the panel. To change from this lesson to plain yaw, calling
    // SetActiveYawTrainingObjective(true) is enough, since it drops the gauge.
    SetActive(_trainingElements.GameObjectYawThrottleTrainingHeightGauge, active);
}

void IngameScreen::SetYawThrottleTrainingBounds(float lower, float upper) {
    // Same placing as in the throttle lesson but on the gauge inside the yaw panel; the two
    // lessons have separate band objects.
    ObjectiveMarks::PlaceBand(_trainingElements.GameObjectYawThrottleTrainingBoundArea.Get(), lower, upper);
}

void IngameScreen::UpdateYawThrottleTrainingDroneAltitude(float altitude) {
    ObjectiveMarks::PlaceAltitudeMarker(_trainingElements.GameObjectYawThrottleTrainingAltitudeLine.Get(),
                                        altitude);
}

void IngameScreen::OnYawTrainingRightTurnComplete() {
    _marks.SetMark(_trainingElements.ImageYawTrainingRightTurn.Get(), true);
}

void IngameScreen::OnYawTrainingLeftTurnComplete() {
    _marks.SetMark(_trainingElements.ImageYawTrainingLeftTurn.Get(), true);
}

void IngameScreen::ResetYawTrainingObjective() {
    // Touches the marks only, not the visibility, so it can run while the panel is shown or
    // hidden.
    _marks.SetMark(_trainingElements.ImageYawTrainingRightTurn.Get(), false);
    _marks.SetMark(_trainingElements.ImageYawTrainingLeftTurn.Get(), false);
}

void IngameScreen::SetActivePitchTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingPitchObjective, active);
}

void IngameScreen::OnPitchTrainingFrontFlipComplete() {
    _marks.SetMark(_trainingElements.ImagePitchTrainingFrontFlip.Get(), true);
}

void IngameScreen::OnPitchTrainingBackFlipComplete() {
    _marks.SetMark(_trainingElements.ImagePitchTrainingBackFlip.Get(), true);
}

void IngameScreen::ResetPitchTrainingObjective() {
    _marks.SetMark(_trainingElements.ImagePitchTrainingFrontFlip.Get(), false);
    _marks.SetMark(_trainingElements.ImagePitchTrainingBackFlip.Get(), false);
}

void IngameScreen::SetActivePitchThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingPitchThrottleObjective, active);
}

void IngameScreen::UpdatePitchThrottleTrainingDistanceLeft(float value) {
    // Goes through the stack buffer of SetNumber, so frequent updates of the countdown cost no
    // heap work for formatting.
    SetNumber(_trainingElements.TextPitchThrottleTrainingDistanceLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::SetActiveRollTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingRollObjective, active);
}

void IngameScreen::OnRollTrainingRightSideComplete() {
    _marks.SetMark(_trainingElements.ImageRollTrainingRightRoll.Get(), true);
}

void IngameScreen::OnRollTrainingLeftSideComplete() {
    _marks.SetMark(_trainingElements.ImageRollTrainingLeftRoll.Get(), true);
}

void IngameScreen::ResetRollTrainingObjective() {
    // Both directions are cleared together, because the lesson marks right and left rolls
    // independently.
    _marks.SetMark(_trainingElements.ImageRollTrainingRightRoll.Get(), false);
    _marks.SetMark(_trainingElements.ImageRollTrainingLeftRoll.Get(), false);
}

void IngameScreen::SetActiveRollThrottleTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingRollThrottleObjective, active);
}

void IngameScreen::OnRollThrottleTrainingRightSideComplete() {
    _marks.SetMark(_trainingElements.ImageRollThrottleTrainingRightSide.Get(), true);
    // The frame points out the side to fly to next, so it moves from right to left once the right
    // side is done.
    ObjectiveMarks::SetFrame(_trainingElements.ImageRollThrottleTrainingRightSideBorder.Get(), false);
    ObjectiveMarks::SetFrame(_trainingElements.ImageRollThrottleTrainingLeftSideBorder.Get(), true);
}

void IngameScreen::OnRollThrottleTrainingLeftSideComplete() {
    _marks.SetMark(_trainingElements.ImageRollThrottleTrainingLeftSide.Get(), true);
    // The left side comes last, so its frame goes off and no other takes over.
    ObjectiveMarks::SetFrame(_trainingElements.ImageRollThrottleTrainingLeftSideBorder.Get(), false);
}

void IngameScreen::UpdateRollThrottleTrainingDronePosition(float z) {
    // Moves the line by the z coordinate, which is the sideways axis for this lesson.
    ObjectiveMarks::PlaceSideMarker(_trainingElements.GameObjectRollThrottleTrainingPositionLine.Get(), z);
}

void IngameScreen::ResetRollThrottleTrainingObjective() {
    _marks.SetMark(_trainingElements.ImageRollThrottleTrainingRightSide.Get(), false);
    _marks.SetMark(_trainingElements.ImageRollThrottleTrainingLeftSide.Get(), false);
    // The frame goes back to the right side, because the lesson's order is right first and then
    // left; OnRollThrottleTrainingRightSideComplete expects this starting state.
    ObjectiveMarks::SetFrame(_trainingElements.ImageRollThrottleTrainingRightSideBorder.Get(), true);
    ObjectiveMarks::SetFrame(_trainingElements.ImageRollThrottleTrainingLeftSideBorder.Get(), false);
}

void IngameScreen::SetActiveFlightModesTrainingObjective(bool active) {
    SetActive(_trainingElements.GameObjectTrainingFlightModesObjective, active);
}

void IngameScreen::UpdateFlightModesTrainingTimeLeft(float value) {
    SetNumber(_trainingElements.TextFlightModesTrainingTimeLeft.Get(), value, COUNTER_FORMAT);
}

void IngameScreen::UpdateFlightModesTrainingFlightMode() {
    // FlightModeName needs readable settings; until then the text keeps what it showed before.
    if (!SettingsReadable()) return;
    SetText(_trainingElements.TextFlightModesTrainingFlightMode.Get(), FlightModeName());
}

}  // namespace nimbrel
