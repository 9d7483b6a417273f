#pragma once
// The guided calibration of the first controller: a routine across frames, owned by the joystick manager and
// followed by the calibration screen through the manager's events. It builds the new calibration in the
// manager's working copy, so the stick pipeline reads the channels as they are found, and stores it only when
// the run completes; a cancelled run (the screen left, the controller gone, the save failed) leaves the
// stored calibration as it was and puts the working copy back to it.
//
// Phases, in order: the controller type, a pause at the centre, each stick found by its movement (untimed),
// the sweep of both sticks to their limits, the rest, the optional switches (timed), completion.
#include <optional>
#include <string>
#include <vector>

#include "controls/CalibrationPhase.h"
#include "core/settings/JoystickSettings.h"
#include "engine/core/Event.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class JoystickManager;

class JoystickCalibrationProcedure {
public:
    // Where the running procedure stands, for screens that show it.
    enum class Step {
        IDLE,
        TYPE_PICK,
        PAUSE,
        THROTTLE,
        YAW,
        PITCH,
        ROLL,
        SWEEP,
        REST,
        RESET,
        ARM,
        FLIGHT_MODE
    };

    // Values of the controller-type choice.
    static constexpr int RADIO_TYPE_NOT_CHOSEN = 0;
    static constexpr int RADIO_TYPE_RADIO_TRANSMITTER = 1;
    static constexpr int RADIO_TYPE_GAMEPAD = 2;

    // Seconds the timed phases last: the pause before the first stick takes half the rest's time, and a
    // switch not flipped within its time stays unassigned.
    static constexpr float CENTRE_SECONDS = 5;
    static constexpr float SWEEP_SECONDS = 5;
    static constexpr float SWITCH_DETECTION_SECONDS = 3;

    // The manager owns the routine and the working copy the procedure fills.
    JoystickCalibrationProcedure(JoystickManager& manager, std::optional<JoystickSettings>& workingCopy);

    // Refused (logged) without a controller or while a run is on.
    void Start();
    // True from the start request on, so listeners of the first events already see it.
    bool IsRunning() const { return _step != Step::IDLE; }
    Step CurrentStep() const { return _step; }
    // Duration in seconds of the running phase; 0 for the stick phases, which wait until found.
    float TimerStartValue() const { return _timerStartValue; }
    // The controller-type choice the first phase waits for.
    void SetRadioInputType(int type) { _radioType = type; }
    int RadioInputType() const { return _radioType; }

    // Ends a run without storing anything, telling the pilot with the given message term (none: nothing is
    // shown).
    void Cancel(const char* reason, const char* pilotTerm);
    // The controller list changed during a run: losing the controller being calibrated ends it; either way
    // the manager's ready-made lookup runs once the run is over.
    void OnControllersChanged(const std::vector<std::string>& possibleInputs);

    // Starts finding a channel: no slot has moved yet, and the buffer as it stands is the previous frame's.
    void BeginDetectionPhase(const std::vector<float>& buffer);
    // One frame of finding a channel by its movement: the slot moved most since the phase began, once it is
    // deflected past half, becomes axisIndex (axisInvert -1 when deflected negative). Slots in
    // cantBeSameAsPrevious belong to channels found earlier. The buffer then counts as the previous frame's.
    void CalibratingBasicAxis(int& axisIndex, int& axisInvert, const std::vector<float>& input,
                              const std::vector<int>& cantBeSameAsPrevious);

private:
    using Channel = int JoystickSettings::*;
    // A channel-finding phase: its step, its events and log lines, the channel and direction it assigns, and
    // how long it waits (0: until found).
    struct Detection {
        Step PhaseStep;
        Event<>& Begun;
        Event<>& Done;
        Channel Index;
        Channel Invert;
        float Seconds;
        const char* DoneLog;
        const char* NextLog;
    };
    static const Detection STICKS[4];
    static const Detection SWITCHES[3];

    // The phases in the order the calibration screen follows them, as one routine.
    Routine Run();
    CalibrationPhase PickControllerType();
    CalibrationPhase PauseAtCentre();
    // A stick or a switch found by its movement.
    CalibrationPhase FindChannel(const Detection& channel);
    CalibrationPhase SweepToLimits();
    CalibrationPhase SampleRest();
    CalibrationPhase Complete();

    // After a wait: false when the run is over, cancelling it first if the controller has gone.
    bool ControllerStillThere();
    // The controller being calibrated is still the first one and still delivers axes.
    bool CalibratedControllerPresent() const;
    void FinishRun();
    void RunDeferredLookup();

    JoystickManager& _manager;
    std::optional<JoystickSettings>& _workingCopy;
    RoutineHandle _routine;
    Step _step = Step::IDLE;
    float _timerStartValue = 0;
    int _radioType = RADIO_TYPE_NOT_CHOSEN;
    // The controller the running procedure calibrates.
    std::string _controllerName;
    bool _cancelled = false;
    // A controller-list refresh came while the procedure ran; its lookup runs once the procedure ends.
    bool _lookupPending = false;
    // Slots of the channels found so far in this run.
    std::vector<int> _takenChannels;
    std::vector<float> _joystickVelocities;
    std::vector<float> _previousFrameInput;
};

}  // namespace nimbrel
