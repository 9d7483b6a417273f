/*
 * Runs the guided stick and switch calibration as a chain of coroutine phases that fill the
 * joystick manager's working copy of the settings. The phases share that copy, the list of
 * channels already taken and the detection buffers, and announce their progress through
 * JoystickManager events. Start launches the chain, Complete stores the result, and Cancel ends it
 * from a phase, a listener or a controller change. Since Cancel can arrive while a phase is in the
 * middle of a step, phases test _cancelled after events and waits and return false to stop the
 * chain.
 */
#include "controls/JoystickCalibrationProcedure.h"

#include <algorithm>
#include <cmath>

#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
namespace {

using J = JoystickManager;
using Step = JoystickCalibrationProcedure::Step;

// The buffer of the input manager; without one there is nothing to read, and the next look at the controller
// ends the run.
const std::vector<float>& Buffer() {
    static const std::vector<float> NO_BUFFER;
    InputManager* input = InputManager::Instance();
    return input ? input->ReadInput() : NO_BUFFER;
}

}  // namespace

// A stick phase waits until its stick is found (or the run ends); a switch is optional and waited for only
// its time.
const JoystickCalibrationProcedure::Detection JoystickCalibrationProcedure::STICKS[4] = {
    {Step::THROTTLE, J::OnJoystickCalibratioThrottleBegun, J::OnJoystickCalibratioThrottleDone,
     &JoystickSettings::IndexThrottle, &JoystickSettings::InvertThrottle, 0,
     "JoystickManager :: Throttle done!", "JoystickManager :: Calibrating Yaw..."},
    {Step::YAW, J::OnJoystickCalibratioYawBegun, J::OnJoystickCalibratioYawDone, &JoystickSettings::IndexYaw,
     &JoystickSettings::InvertYaw, 0, "JoystickManager :: Yaw done!",
     "JoystickManager :: Calibrating PITCH..."},
    {Step::PITCH, J::OnJoystickCalibratioPitchBegun, J::OnJoystickCalibratioPitchDone,
     &JoystickSettings::IndexPitch, &JoystickSettings::InvertPitch, 0, "JoystickManager :: Pitch done!",
     "JoystickManager :: Calibrating ROLL..."},
    {Step::ROLL, J::OnJoystickCalibratioRollBegun, J::OnJoystickCalibratioRollDone,
     &JoystickSettings::IndexRoll, &JoystickSettings::InvertRoll, 0, "JoystickManager :: Roll done!",
     "JoystickManager :: Rotate analog sticks 360 degress..."},
};

// The NextLog texts name what follows, so they depend on the order in which Run takes the entries.
// A switch that is not found in time keeps index -1 and the run goes on.
const JoystickCalibrationProcedure::Detection JoystickCalibrationProcedure::SWITCHES[3] = {
    {Step::RESET, J::OnJoystickCalibrationResetBegun, J::OnJoystickCalibrationResetDone,
     &JoystickSettings::IndexReset, &JoystickSettings::InvertReset, SWITCH_DETECTION_SECONDS,
     "JoystickManager :: Reset done!", "JoystickManager :: Calibrating Arm..."},
    {Step::ARM, J::OnJoystickCalibrationArmBegun, J::OnJoystickCalibrationArmDone,
     &JoystickSettings::IndexArm, &JoystickSettings::InvertArm, SWITCH_DETECTION_SECONDS,
     "JoystickManager :: Arm done!", "JoystickManager :: Calibrating Flight Mode..."},
    {Step::FLIGHT_MODE, J::OnJoystickCalibrationFlightModeBegun, J::OnJoystickCalibrationFlightModeDone,
     &JoystickSettings::IndexFlightMode, &JoystickSettings::InvertFlightMode, SWITCH_DETECTION_SECONDS,
     "JoystickManager :: Flight Mode done!", "JoystickManager :: Joystic calibration completed!"},
};

JoystickCalibrationProcedure::JoystickCalibrationProcedure(JoystickManager& manager,
                                                           std::optional<JoystickSettings>& workingCopy)
    : _manager(manager), _workingCopy(workingCopy) {}

void JoystickCalibrationProcedure::Start() {
    InputManager* input = InputManager::Instance();
    if (!input || input->JoystickIndex() == -1) {
        Log::Error("JoystickManager :: No joystick selected to calibrate!");
        return;
    }
    if (IsRunning()) {
        Log::Error("JoystickManager :: Joystick calibration already in process!");
        return;
    }
    // The run is tied to the first controller by name: CalibratedControllerPresent and
    // OnControllersChanged compare against this text, and Complete stores it with the calibration.
    _controllerName = input->PossibleInputs().empty() ? std::string() : input->PossibleInputs()[0];
    _cancelled = false;
    _step = Step::TYPE_PICK;
    _routine = _manager.StartRoutine(Run());
}

// Not a coroutine itself, so the clearing happens inside Start, before the first phase. The
// lambdas only call member functions; the Detection references they pass stay valid across waits
// because the tables are static.
Routine JoystickCalibrationProcedure::Run() {
    _takenChannels.clear();
    return CalibrationPhase::RunInOrder({
        [this] { return PickControllerType(); },
        [this] { return PauseAtCentre(); },
        [this] { return FindChannel(STICKS[0]); },
        [this] { return FindChannel(STICKS[1]); },
        [this] { return FindChannel(STICKS[2]); },
        [this] { return FindChannel(STICKS[3]); },
        [this] { return SweepToLimits(); },
        [this] { return SampleRest(); },
        [this] { return FindChannel(SWITCHES[0]); },
        [this] { return FindChannel(SWITCHES[1]); },
        [this] { return FindChannel(SWITCHES[2]); },
        [this] { return Complete(); },
    });
}

// Every event below may reach a listener that ends the run; each is followed by a look.
CalibrationPhase JoystickCalibrationProcedure::PickControllerType() {
    J::OnJoystickCalibrationStarted.Invoke();
    if (_cancelled) co_return false;
    // Reset before the pick is announced, so a choice made by a listener of the next event is kept
    // and the wait below is skipped.
    _radioType = RADIO_TYPE_NOT_CHOSEN;
    _step = Step::TYPE_PICK;
    J::OnJoystickTypePickBegun.Invoke();
    if (_cancelled) co_return false;
    while (_radioType == RADIO_TYPE_NOT_CHOSEN) {
        co_await NextFrame();
        if (_cancelled) co_return false;
    }
    J::OnJoystickTypePickDone.Invoke();
    if (_cancelled) co_return false;
    // The controller may have gone while the pilot chose; a buffer without axes can calibrate nothing.
    if (!CalibratedControllerPresent()) {
        Cancel("the controller is gone", J::TERM_CALIBRATION_CONTROLLER_LOST);
        co_return false;
    }
    BeginDetectionPhase(Buffer());
    JoystickSettings fresh;
    fresh.FillWithEditorValues();
    fresh.IsRadioTransmitter = _radioType == RADIO_TYPE_RADIO_TRANSMITTER;
    _workingCopy = std::move(fresh);
    co_return true;
}

CalibrationPhase JoystickCalibrationProcedure::PauseAtCentre() {
    Log::Info("JoystickManager :: Center analog sticks...");
    _step = Step::PAUSE;
    J::OnJoystickCalibratioCenteringBegun.Invoke();
    if (_cancelled) co_return false;
    _timerStartValue = CENTRE_SECONDS * 0.5f;
    co_await WaitForSeconds(_timerStartValue);
    if (_cancelled) co_return false;
    J::OnJoystickCalibratioCenteringDone.Invoke();
    if (_cancelled) co_return false;
    Log::Info("JoystickManager :: centering done!");
    Log::Info("JoystickManager :: Calibrating Throttle...");
    co_return true;
}

// Shared by sticks and switches. The loop ends when CalibratingBasicAxis replaces the index -1 by
// a slot or, for an entry with a time, when that time has run out. Done is announced either way.
CalibrationPhase JoystickCalibrationProcedure::FindChannel(const Detection& channel) {
    _step = channel.PhaseStep;
    channel.Begun.Invoke();
    if (_cancelled) co_return false;
    // Seconds of 0 means no limit. A timed search still runs at exactly 0: 1 second at 0.25 per
    // frame takes five frames, down to -0.25.
    const bool timed = channel.Seconds > 0;
    _timerStartValue = channel.Seconds;
    // Speeds from an earlier search would otherwise still count and favour the stick moved last.
    BeginDetectionPhase(Buffer());
    // Read through the optional each time: a listener may have replaced the working copy.
    for (float remaining = channel.Seconds;
         (*_workingCopy).*channel.Index == -1 && (!timed || remaining >= 0);) {
        co_await NextFrame();
        if (!ControllerStillThere()) co_return false;
        if (timed) remaining -= Time::DeltaTime();
        CalibratingBasicAxis((*_workingCopy).*channel.Index, (*_workingCopy).*channel.Invert, Buffer(),
                             _takenChannels);
    }
    // A found channel is closed to all later searches, so moving the throttle again cannot claim
    // yaw.
    if ((*_workingCopy).*channel.Index != -1) _takenChannels.push_back((*_workingCopy).*channel.Index);
    channel.Done.Invoke();
    Log::Info(channel.DoneLog);
    Log::Info(channel.NextLog);
    // A listener may have ended the run (the screen left on this very event).
    co_return !_cancelled;
}

// Both sticks circled to their limits. Both limits start at rest position 0.
CalibrationPhase JoystickCalibrationProcedure::SweepToLimits() {
    _step = Step::SWEEP;
    J::OnJoystickCalibratio360Begun.Invoke();
    if (_cancelled) co_return false;
    _timerStartValue = SWEEP_SECONDS;
    {
        // The reference lives in this block only and is not held across a wait, as the working
        // copy may be replaced meanwhile.
        JoystickSettings& js = *_workingCopy;
        js.Axis = {{js.IndexPitch, 0, 0, 0},
                   {js.IndexRoll, 0, 0, 0},
                   {js.IndexThrottle, 0, 0, 0},
                   {js.IndexYaw, 0, 0, 0}};
    }
    for (float remaining = SWEEP_SECONDS; remaining >= 0;) {
        co_await NextFrame();
        if (!ControllerStillThere()) co_return false;
        remaining -= Time::DeltaTime();
        const std::vector<float>& buffer = Buffer();
        for (ChannelMap& map : _workingCopy->Axis) {
            if (map.ChannelIndex == -1) continue;
            const float v = J::ChannelValue(buffer, map.ChannelIndex);
            // Limits only ever widen. Samples of 0.3, -0.9 and 0.1 give a range of -0.9 to 0.3; a
            // channel that never drops below 0 keeps 0 as its minimum.
            if (v >= map.ValueMaximum)
                map.ValueMaximum = v;
            else if (v <= map.ValueMinimum)
                map.ValueMinimum = v;
        }
    }
    J::OnJoystickCalibratio360Done.Invoke();
    if (_cancelled) co_return false;
    Log::Info("JoystickManager :: 360 done!");
    Log::Info("JoystickManager :: Center analog sticks...");
    co_return true;
}

// The rest: the last sample of the sticks let go, not an average.
CalibrationPhase JoystickCalibrationProcedure::SampleRest() {
    _step = Step::REST;
    J::OnJoystickCalibratioCenteringBegun.Invoke();
    if (_cancelled) co_return false;
    _timerStartValue = CENTRE_SECONDS;
    for (float remaining = CENTRE_SECONDS; remaining >= 0;) {
        co_await NextFrame();
        if (!ControllerStillThere()) co_return false;
        remaining -= Time::DeltaTime();
        const std::vector<float>& buffer = Buffer();
        for (ChannelMap& map : _workingCopy->Axis)
            map.RestingValue = J::ChannelValue(buffer, map.ChannelIndex);
    }
    J::OnJoystickCalibratioCenteringDone.Invoke();
    if (_cancelled) co_return false;
    Log::Info("JoystickManager :: centering done!");
    Log::Info("JoystickManager :: Calibrating Reset...");
    co_return true;
}

// The working copy becomes the stored calibration of this controller.
CalibrationPhase JoystickCalibrationProcedure::Complete() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) {
        Cancel("no settings manager to store it", J::TERM_CALIBRATION_CONTROLLER_LOST);
        co_return false;
    }
    // The name must be copied before FinishRun, which clears _controllerName.
    _workingCopy->IsCalibrated = true;
    _workingCopy->JoystickName = _controllerName;
    if (!_manager.StoreCalibration(*settings, *_workingCopy)) {
        // Announced as done, it would be gone at the next start without the pilot knowing.
        Cancel("the calibration could not be saved", J::TERM_CALIBRATION_NOT_SAVED);
        co_return false;
    }
    // Ends the run before the event goes out, so its listeners find the procedure idle. A
    // controller change put off during the run is handled after them.
    FinishRun();
    J::OnJoystickCalibrationCompleted.Invoke();
    RunDeferredLookup();
    co_return true;
}

// In the search and sampling loops this runs after each wait, before the buffer is used. Testing
// _cancelled first keeps a run that is already over from being cancelled a second time.
bool JoystickCalibrationProcedure::ControllerStillThere() {
    if (_cancelled) return false;
    if (CalibratedControllerPresent()) return true;
    Cancel("the controller is gone", J::TERM_CALIBRATION_CONTROLLER_LOST);
    return false;
}

bool JoystickCalibrationProcedure::CalibratedControllerPresent() const {
    InputManager* input = InputManager::Instance();
    if (!input || input->PossibleInputs().empty() || input->PossibleInputs()[0] != _controllerName)
        return false;
    return !input->ReadInput().empty();
}

// Takes the present positions as the starting point, so a stick already held off centre adds no
// speed on the first frame.
void JoystickCalibrationProcedure::BeginDetectionPhase(const std::vector<float>& buffer) {
    _joystickVelocities.assign(buffer.size(), 0.0f);
    _previousFrameInput.assign(buffer.begin(), buffer.end());
}

// Picks a free channel that is beyond the threshold now and holds the largest speed total of the
// phase. Totals add up frame by frame, so a real stick movement can outweigh a brief jump
// elsewhere. If no channel qualifies, both references keep their values.
void JoystickCalibrationProcedure::CalibratingBasicAxis(int& axisIndex, int& axisInvert,
                                                        const std::vector<float>& input,
                                                        const std::vector<int>& cantBeSameAsPrevious) {
    const float dt = Time::DeltaTime();
    // The buffer may have changed length since the phase began, so the shortest of the three sets
    // the bound.
    const size_t count = std::min({input.size(), _joystickVelocities.size(), _previousFrameInput.size()});
    for (size_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(i);
        // Skipped before any speed is added, so a taken channel's total stays 0.
        if (std::find(cantBeSameAsPrevious.begin(), cantBeSameAsPrevious.end(), slot) !=
            cantBeSameAsPrevious.end())
            continue;
        // Without elapsed time there is no speed to measure.
        if (dt > 0) {
            // From 0 to 0.5 in 0.02 seconds is a speed of 25. Speeds up to the threshold add
            // nothing, so slow drift does not build up a total.
            const float speed = std::fabs((input[i] - _previousFrameInput[i]) / dt);
            if (speed > J::INPUT_CALIBRATION_DELTA_MINIMUM_TRESHOLD_TO_DETECT_MOVEMENT)
                _joystickVelocities[i] += speed;
        }
        if (std::fabs(input[i]) <= J::INPUT_CALIBRATION_DELTA_MINIMUM_TRESHOLD_TO_DETECT_MOVEMENT) continue;
        const auto largest = std::max_element(_joystickVelocities.begin(), _joystickVelocities.end());
        if (static_cast<size_t>(largest - _joystickVelocities.begin()) != i) continue;
        axisIndex = slot;
        // A reading of -0.8 marks the channel inverted; a positive one leaves the setting as it
        // was.
        if (input[i] < 0) axisInvert = -1;
        break;
    }
    _previousFrameInput.assign(input.begin(), input.end());
}

// The flag is set before the routine is stopped because this may run inside a phase or one of its
// listeners, and that step carries on until its next look. The event comes after FinishRun and the
// restored copy, so listeners see the run ended. A null pilotTerm shows no warning.
void JoystickCalibrationProcedure::Cancel(const char* reason, const char* pilotTerm) {
    Log::Info("JoystickManager :: Joystick calibration abrupted!");
    Log::Info(Str("JoystickManager :: CancelJoystickCalibration :: ", reason));
    _cancelled = true;
    _manager.StopRoutine(_routine);
    FinishRun();
    // The stored record was never touched, so the working copy returns to it.
    _manager.CopyJoystickSettings();
    J::OnJoystickCalibrationCanceled.Invoke();
    if (pilotTerm) _manager.ShowWarning(pilotTerm);
    RunDeferredLookup();
}

void JoystickCalibrationProcedure::OnControllersChanged(const std::vector<std::string>& possibleInputs) {
    // Set before Cancel, which ends by running the lookup; if the run goes on, the lookup waits
    // until it is over.
    _lookupPending = true;
    // A second controller coming or going leaves the run alone; losing the one being calibrated ends it.
    if (possibleInputs.empty() || possibleInputs[0] != _controllerName)
        Cancel("the controller being calibrated is gone", J::TERM_CALIBRATION_CONTROLLER_LOST);
}

void JoystickCalibrationProcedure::FinishRun() {
    _routine.Reset();
    _step = Step::IDLE;
    _timerStartValue = 0;
    _controllerName.clear();
}

void JoystickCalibrationProcedure::RunDeferredLookup() {
    if (!_lookupPending) return;
    // Cleared before the call, so a nested pass cannot repeat the lookup.
    _lookupPending = false;
    if (InputManager* input = InputManager::Instance())
        _manager.OnConnectedJoystickUpdated(input->PossibleInputs());
}

}  // namespace nimbrel
