#pragma once
// Turns what the pilot does into the four stick commands of a racing drone and three switch actions, once per
// frame: roll, pitch and yaw in -500..500 and throttle in 1000..2000 (a stick beyond its calibrated limits,
// or any raw value or calibration at all, never takes them out of range), the arm state, the flight mode
// (saved at once) and the reset switch.
//
// Sources, chosen every frame:
//  - a calibrated controller: InputManager's axis buffer read through the working copy of the stored
//    calibration, plus the keyboard keys and the three switches;
//  - otherwise the two on-screen touch sticks (SetOnScreenSticks): no keys, no switches.
// Lessons freeze single channels and force the arm state and the flight mode.
//
// The manager owns the guided calibration (JoystickCalibrationProcedure, a routine across frames that the
// calibration screen follows through the events below) and applies the ready-made calibrations of
// Settings/Calibrations when a controller they were made for is plugged in.
//
// The menu's state change and a new drone reach ShowUIJoystick and OnDroneCreated while the manager is
// enabled. Until the application manager exists, restarting goes through Links; a bound menu-state link takes
// the place of the menu manager (tests).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/JoystickCalibrationProcedure.h"
#include "controls/MobileJoystick.h"
#include "core/MenuUIState.h"
#include "core/Singleton.h"
#include "core/settings/JoystickSettings.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

namespace nimbrel {

class InputSystem;
class SettingsManager;

class JoystickManager : public Singleton<JoystickManager> {
public:
    // After the input manager has refreshed the buffer, before anything that reads the commands.
    static constexpr int EXECUTION_ORDER = -190;

    static constexpr float INPUT_SCALE = 500;
    static constexpr float INPUT_CALIBRATION_DELTA_MINIMUM_TRESHOLD_TO_DETECT_MOVEMENT = 0.5f;
    static constexpr float TIME_TO_PAUSE_BETWEEN_AXIS_ROTATION = 0.5f;
    static constexpr float RESET_SCENE_DELTA = 0.25f;
    static constexpr float BACK_SWITCH_DELTA = 0.25f;
    static constexpr float ARM_SWITCH_DELTA = 0.25f;
    static constexpr float ARM_CONSIDERED_ACTIVE = 0.75f;
    // Stick throttle (1000..2000) above which arming is refused; the flight model's own 1100s are other
    // rules.
    static constexpr float THROTTLE_LIMIT_TO_ARM = 1100;
    static constexpr float FLIGHT_MODE_SWITCH_DELTA = 0.25f;
    static constexpr int FLIGHT_MODE_COUNT = 3;

    static inline Event<bool> OnArmStateUpdate;
    static inline Event<> OnArmStateFailed;
    static inline Event<int> OnFlightModeChanged;

    // The calibration, raised in the order the procedure runs. The centring pair comes twice: for the pause
    // before the first stick and for the resting sample after the sweep.
    static inline Event<> OnJoystickCalibrationStarted;
    static inline Event<> OnJoystickTypePickBegun;
    static inline Event<> OnJoystickTypePickDone;
    static inline Event<> OnJoystickCalibratioCenteringBegun;
    static inline Event<> OnJoystickCalibratioCenteringDone;
    static inline Event<> OnJoystickCalibratioThrottleBegun;
    static inline Event<> OnJoystickCalibratioThrottleDone;
    static inline Event<> OnJoystickCalibratioYawBegun;
    static inline Event<> OnJoystickCalibratioYawDone;
    static inline Event<> OnJoystickCalibratioPitchBegun;
    static inline Event<> OnJoystickCalibratioPitchDone;
    static inline Event<> OnJoystickCalibratioRollBegun;
    static inline Event<> OnJoystickCalibratioRollDone;
    static inline Event<> OnJoystickCalibratio360Begun;
    static inline Event<> OnJoystickCalibratio360Done;
    static inline Event<> OnJoystickCalibrationResetBegun;
    static inline Event<> OnJoystickCalibrationResetDone;
    static inline Event<> OnJoystickCalibrationArmBegun;
    static inline Event<> OnJoystickCalibrationArmDone;
    static inline Event<> OnJoystickCalibrationFlightModeBegun;
    static inline Event<> OnJoystickCalibrationFlightModeDone;
    static inline Event<> OnJoystickCalibrationCompleted;
    // The procedure ended without storing anything; the stored calibration is as it was.
    static inline Event<> OnJoystickCalibrationCanceled;
    // The stored calibration was replaced by a ready-made one or reset for a controller without one.
    static inline Event<> OnJoystickCalibrationUpdated;
    // Declared for listeners; nothing raises them.
    static inline Event<> OnJoystickCalibrationBackBegun;
    static inline Event<> OnJoystickCalibrationBackDone;

    // Values of the controller-type choice.
    static constexpr int RADIO_TYPE_NOT_CHOSEN = JoystickCalibrationProcedure::RADIO_TYPE_NOT_CHOSEN;
    static constexpr int RADIO_TYPE_RADIO_TRANSMITTER =
        JoystickCalibrationProcedure::RADIO_TYPE_RADIO_TRANSMITTER;
    static constexpr int RADIO_TYPE_GAMEPAD = JoystickCalibrationProcedure::RADIO_TYPE_GAMEPAD;
    // Message of the window that tells the pilot a calibration was cancelled because the controller left.
    static constexpr const char* TERM_CALIBRATION_CONTROLLER_LOST = "Joystick Calibration/Controller Lost";
    // Message of the window that tells the pilot the stored calibration could not be used.
    static constexpr const char* TERM_CALIBRATION_REFUSED = "Joystick Calibration/Calibration Refused";
    // Message of the window that tells the pilot a calibration could not be saved and the old one is kept.
    static constexpr const char* TERM_CALIBRATION_NOT_SAVED = "Joystick Calibration/Not Saved";

    // Where the running procedure stands, for screens that show it.
    using CalibrationStep = JoystickCalibrationProcedure::Step;

    struct Links {
        // The menu's current state; unbound it is the menu manager's (START_SPLASH_SCREEN without one, so the
        // reset switch restarts nothing).
        std::function<MenuUIState()> CurrentMenuUIState;
        // The restart gate; unbound it is ApplicationManager.RestartGameScene.
        std::function<void()> RestartGameScene;
    };
    void SetLinks(Links links) { _links = std::move(links); }

    // Scene wiring: the holder of the two touch sticks, the left (throttle, yaw) and the right (pitch, roll)
    // stick. A missing stick reads its rest: the left one at the bottom (idle throttle), the right one
    // centred.
    void SetOnScreenSticks(GameObject* holder, MobileJoystick* left, MobileJoystick* right);

    bool Armed() const { return _armed; }
    float Roll() const { return _roll; }
    float Pitch() const { return _pitch; }
    float Yaw() const { return _yaw; }
    float Throttle() const { return _throttle; }
    float NormalizedRoll() const { return _normalizedRoll; }
    float NormalizedPitch() const { return _normalizedPitch; }
    float NormalizedYaw() const { return _normalizedYaw; }
    float NormalizedThrottle() const { return _normalizedThrottle; }
    float RawReset() const { return _rawReset; }
    float RawArm() const { return _rawArm; }
    float RawFlightMode() const { return _rawFlightMode; }
    // Duration in seconds of the running calibration phase; 0 for the stick phases, which wait until found.
    float CalibrationTimerStartValue() const { return _calibration.TimerStartValue(); }
    // Paths of the ready-made calibration files, listed when the manager starts.
    const std::vector<std::string>& AvailableCalibrations() const { return _availableCalibrations; }
    // The working copy of the stored calibration; none before the settings files are verified.
    const std::optional<JoystickSettings>& WorkingJoystickSettings() const { return _joystickSettings; }

    void FreezeThrottle(bool value);
    void FreezeYaw(bool value);
    void FreezePitch(bool value);
    void FreezeRoll(bool value);
    void FreezeArm(bool value) { _freezeArm = value; }
    void FreezeFlightMode(bool value) { _freezeFlightMode = value; }
    void FreezeAll(bool value);

    void SetArmedStatus(bool armed, bool forced);
    void ToglgeThroughFlightMode();
    void UpdateFlightModeAndRaiseEvent(int flightMode, bool forced);
    // value relative to the channel's calibrated rest, in units of its travel to the limit on that side,
    // within -1..1.
    float Normalize(float value, int channelIndex) const;
    // The working copy taken afresh from the stored calibration.
    void CopyJoystickSettings();
    // A channel's value in the axis buffer; a channel index from a hand-edited or foreign calibration may
    // point past the buffer: it reads 0.
    static float ChannelValue(const std::vector<float>& buffer, int index);

    // The guided calibration. Refused (logged) without a controller or while one runs.
    void StartJoystickCalibrationProcess() { _calibration.Start(); }
    // True from the start request on, so listeners of the first events already see it.
    bool IsCalibrationRunning() const { return _calibration.IsRunning(); }
    CalibrationStep CurrentCalibrationStep() const { return _calibration.CurrentStep(); }
    // 1 FPV radio transmitter, 2 gamepad; the procedure waits for it after its start.
    void SetRadioInputType(int isRadioTransmitter) { _calibration.SetRadioInputType(isRadioTransmitter); }
    int RadioInputType() const { return _calibration.RadioInputType(); }
    // The procedure's channel finding, as JoystickCalibrationProcedure describes it.
    void BeginDetectionPhase(const std::vector<float>& buffer) { _calibration.BeginDetectionPhase(buffer); }
    void CalibratingBasicAxis(int& axisIndex, int& axisInvert, const std::vector<float>& input,
                              const std::vector<int>& cantBeSameAsPrevious) {
        _calibration.CalibratingBasicAxis(axisIndex, axisInvert, input, cantBeSameAsPrevious);
    }
    // Scene wiring: the message term of the window announcing a ready-made calibration.
    void SetTermPrecalibrated(std::string term) { termPrecalibrated = std::move(term); }

    // Handlers of the menu's state change and of a new drone.
    void ShowUIJoystick(MenuUIState oldState, MenuUIState newState);
    void OnDroneCreated();
    void OnFileVerificationCompleted();
    // The ready-made calibration lookup, on every refresh of the controller list.
    void OnConnectedJoystickUpdated(const std::vector<std::string>& possibleInputs);
    // Leaving the calibration screen cancels a running procedure.
    void OnTransitionOutDone(MenuUIState oldState);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void Subscribe(bool subscribe);
    // The procedure stores through the manager and tells the pilot through its warnings.
    friend class JoystickCalibrationProcedure;

    void ApplyTouchSticks();
    void ApplyCalibrated(const std::vector<float>& buffer, const InputSystem& keys);
    void ApplyKeys(const InputSystem& keys);
    void ApplySwitches();
    void RestAllChannels();
    // Raw and normalised readings back to their values before any controller was read.
    void ForgetReadings();

    // Makes the record the stored calibration and saves it; a failed save puts the old one back.
    bool StoreCalibration(SettingsManager& settings, const JoystickSettings& record);
    void ShowWarning(const char* term);
    void ListAvailableCalibrations();
    void ApplyReadyMadeOrReset(const std::string& controllerName);

    KeyCode _keyboardInputFlightMode = KeyCode::F;
    KeyCode _keyboardInputArm = KeyCode::P;
    KeyCode _keyboardInputThrottle = KeyCode::W;
    KeyCode _keyboardInputYawLeft = KeyCode::A;
    KeyCode _keyboardInputYawRight = KeyCode::D;
    KeyCode _keyboardInputPitchForward = KeyCode::I;
    KeyCode _keyboardInputPitchBackward = KeyCode::K;
    KeyCode _keyboardInputRollLeft = KeyCode::J;
    KeyCode _keyboardInputRollRight = KeyCode::L;
    bool _freezeThrottle = false;
    bool _freezeYaw = false;
    bool _freezePitch = false;
    bool _freezeRoll = false;
    bool _freezeArm = false;
    bool _freezeFlightMode = false;
    Ref<GameObject> _gameObjectUIJoystick;
    Ref<MobileJoystick> _joystickLeft;
    Ref<MobileJoystick> _joystickRight;
    bool _armed = true;
    float _rawRoll = 0, _rawPitch = 0, _rawThrottle = 0, _rawYaw = 0;
    float _rawReset = 0, _rawArm = 0, _rawFlightMode = 0;
    float _normalizedRoll = 0, _normalizedPitch = 0, _normalizedThrottle = 0, _normalizedYaw = 0;
    float _roll = 0, _pitch = 0, _yaw = 0, _throttle = 0;
    std::optional<JoystickSettings> _joystickSettings;
    JoystickCalibrationProcedure _calibration{*this, _joystickSettings};
    std::string termPrecalibrated;
    std::vector<std::string> _availableCalibrations;
    bool _calibrationsListed = false;
    bool _isFileVerificationCompleted = false;
    // Switch values of the previous calibrated frame.
    float _rawResetPreviousFrame = 0, _rawArmPreviousFrame = 0, _rawFlightModePreviousFrame = 0;
    Links _links;
};

}  // namespace nimbrel
