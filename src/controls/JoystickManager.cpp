#include "controls/JoystickManager.h"

#include <algorithm>
#include <cmath>

#include "controls/InputManager.h"
#include "controls/ReadyMadeCalibration.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "widgets/MessageWindowManager.h"

namespace nimbrel {
namespace {

// Throttle has its own scale: the other three commands rest at 0, but throttle rests at 1000 and
// is full at 2000.
constexpr float THROTTLE_IDLE = 1000;
constexpr float THROTTLE_FULL = 2000;
constexpr float THROTTLE_RANGE = 1000;

// A stick value within -1..1 whatever the calibration made of it: NaN (an infinite axis over an infinite
// rest) reads as rest.
float Bounded(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

// Maps -1..1 onto the throttle scale: -1 gives 1000, 0 gives 1500 and 1 gives 2000. Nothing is
// clamped, so 1.1 gives 2050.
float ThrottleFromNormalized(float t) {
    return (t + 1) * 0.5f * THROTTLE_RANGE + THROTTLE_IDLE;
}

}  // namespace

float JoystickManager::ChannelValue(const std::vector<float>& buffer, int index) {
    return index >= 0 && index < static_cast<int>(buffer.size()) ? buffer[static_cast<size_t>(index)] : 0.0f;
}

// Any of the three may be null: ShowUIJoystick and ApplyTouchSticks fetch the references again on
// each call and check them before use.
void JoystickManager::SetOnScreenSticks(GameObject* holder, MobileJoystick* left, MobileJoystick* right) {
    _gameObjectUIJoystick = holder;
    _joystickLeft = left;
    _joystickRight = right;
}

void JoystickManager::OnEnable() {
    Subscribe(true);
}

void JoystickManager::OnDisable() {
    Subscribe(false);
    // Disabling stops the routine without a word; the stored calibration was never touched, so only the
    // working copy and the listeners need to hear of it.
    if (_calibration.IsRunning()) _calibration.Cancel("manager disabled", nullptr);
}

void JoystickManager::Subscribe(bool subscribe) {
    SettingsManager::OnFileVerificationCompleted.Hook(this, &JoystickManager::OnFileVerificationCompleted,
                                                      subscribe);
    InputManager::OnConnectedJoysticksUpdated.Hook(this, &JoystickManager::OnConnectedJoystickUpdated,
                                                   subscribe);
    MenuUIManager::OnTransitionOutDone.Hook(this, &JoystickManager::OnTransitionOutDone, subscribe);
    MenuUIManager::OnMenuUIStateChanged.Hook(this, &JoystickManager::ShowUIJoystick, subscribe);
    SpawnDroneManager::OnDroneCreated.Hook(this, &JoystickManager::OnDroneCreated, subscribe);
}

void JoystickManager::Start() {
    ListAvailableCalibrations();
    // A manager that comes into being after the start-up verification would otherwise never take its copy.
    SettingsManager* settings = SettingsManager::Instance();
    // The flag keeps the handler from running a second time when the verification event has
    // already arrived through the subscription.
    if (!_isFileVerificationCompleted && settings && settings->IsVerified()) OnFileVerificationCompleted();
}

void JoystickManager::OnFileVerificationCompleted() {
    CopyJoystickSettings();
    _isFileVerificationCompleted = true;
    SettingsManager* settings = SettingsManager::Instance();
    if (settings && settings->JoystickCalibrationRefused()) ShowWarning(TERM_CALIBRATION_REFUSED);
    InputManager* input = InputManager::Instance();
    if (input) OnConnectedJoystickUpdated(input->PossibleInputs());
}

void JoystickManager::Update() {
    // One lookup of the input system per frame; the pipeline reads it a dozen times.
    const InputSystem& keys = Input::System();
    // Without focus the four commands go to rest whether or not a channel is frozen; the rest
    // values are the same ones the freeze methods write.
    if (!keys.HasFocus()) {
        // The switches and the arm state stay as they are, so a switch moved meanwhile acts on the first
        // focused frame.
        RestAllChannels();
        return;
    }
    // Gives the reference something lasting to bind to when there is no input manager, so that
    // case ends in the same empty-buffer branch as a missing controller.
    static const std::vector<float> NO_BUFFER;
    InputManager* input = InputManager::Instance();
    const std::vector<float>& buffer = input ? input->ReadInput() : NO_BUFFER;
    SettingsManager* settings = SettingsManager::Instance();
    // The stored record is asked, not the working copy. While an already calibrated controller is
    // being calibrated again, frames therefore still take the calibrated path, with a working copy
    // that is only partly filled; a channel without a matching map gives 0 there.
    const bool storedCalibrated = settings && settings->JoystickSettings().IsCalibrated;
    // Without the working copy there is nothing to interpret the buffer with, even when the stored record
    // already says calibrated (the verification loads the record one frame before it announces itself).
    if (buffer.empty() || !storedCalibrated || !_joystickSettings) {
        ApplyTouchSticks();
        return;
    }
    // The order matters: keys overwrite the commands that the sticks have just set, arming by key
    // or switch tests this frame's throttle, and the switches compare raw values read in the first
    // call.
    ApplyCalibrated(buffer, keys);
    ApplyKeys(keys);
    ApplySwitches();
}

void JoystickManager::ApplyTouchSticks() {
    MobileJoystick* left = _joystickLeft.Get();
    MobileJoystick* right = _joystickRight.Get();
    // Bounded too: a knob is kept within its radius only up to rounding.
    const float leftHorizontal = left ? Bounded(left->Horizontal()) : 0.0f;
    const float leftVertical = left ? Bounded(left->Vertical()) : -1.0f;
    const float rightHorizontal = right ? Bounded(right->Horizontal()) : 0.0f;
    const float rightVertical = right ? Bounded(right->Vertical()) : 0.0f;
    if (!_freezePitch) _pitch = rightVertical * INPUT_SCALE;
    if (!_freezeRoll) _roll = rightHorizontal * INPUT_SCALE;
    if (!_freezeYaw) _yaw = leftHorizontal * INPUT_SCALE;
    if (!_freezeThrottle) _throttle = ThrottleFromNormalized(leftVertical);
}

void JoystickManager::ApplyCalibrated(const std::vector<float>& buffer, const InputSystem& keys) {
    const JoystickSettings& js = *_joystickSettings;
    _rawPitch = ChannelValue(buffer, js.IndexPitch);
    _rawRoll = ChannelValue(buffer, js.IndexRoll);
    _rawThrottle = ChannelValue(buffer, js.IndexThrottle);
    _rawYaw = ChannelValue(buffer, js.IndexYaw);
    _rawReset = ChannelValue(buffer, js.IndexReset) * static_cast<float>(js.InvertReset);
    _rawArm = ChannelValue(buffer, js.IndexArm) * static_cast<float>(js.InvertArm);
    _rawFlightMode = ChannelValue(buffer, js.IndexFlightMode) * static_cast<float>(js.InvertFlightMode);

    // A hand-edited direction other than 1 or -1 must not carry the value out of range either.
    _normalizedPitch = Bounded(Normalize(_rawPitch, js.IndexPitch) * static_cast<float>(js.InvertPitch));
    _normalizedRoll = Bounded(Normalize(_rawRoll, js.IndexRoll) * static_cast<float>(js.InvertRoll));
    _normalizedThrottle =
        Bounded(Normalize(_rawThrottle, js.IndexThrottle) * static_cast<float>(js.InvertThrottle));
    _normalizedYaw = Bounded(Normalize(_rawYaw, js.IndexYaw) * static_cast<float>(js.InvertYaw));

    if (!_freezePitch) _pitch = _normalizedPitch * INPUT_SCALE;
    if (!_freezeRoll) _roll = _normalizedRoll * INPUT_SCALE;
    if (!_freezeYaw) _yaw = _normalizedYaw * INPUT_SCALE;

    // A self-centring gamepad stick idles in its lower half and spans the whole range in its upper half.
    if (!js.IsRadioTransmitter)
        _normalizedThrottle = _normalizedThrottle < 0 ? -1.0f : 2 * _normalizedThrottle - 1;
    if (!_freezeThrottle) {
        _throttle = ThrottleFromNormalized(_normalizedThrottle);
        if (keys.GetKey(_keyboardInputThrottle)) _throttle = THROTTLE_FULL;
    }
}

// A held key replaces the stick's value for this frame with full deflection, and releasing it
// hands the channel back to the stick on the next one. When both keys of a pair are held, the one
// tested first wins: left for yaw and roll, forward for pitch.
void JoystickManager::ApplyKeys(const InputSystem& keys) {
    if (!_freezeYaw) {
        if (keys.GetKey(_keyboardInputYawLeft))
            _yaw = -INPUT_SCALE;
        else if (keys.GetKey(_keyboardInputYawRight))
            _yaw = INPUT_SCALE;
    }
    if (!_freezePitch) {
        if (keys.GetKey(_keyboardInputPitchForward))
            _pitch = INPUT_SCALE;
        else if (keys.GetKey(_keyboardInputPitchBackward))
            _pitch = -INPUT_SCALE;
    }
    if (!_freezeRoll) {
        if (keys.GetKey(_keyboardInputRollLeft))
            _roll = -INPUT_SCALE;
        else if (keys.GetKey(_keyboardInputRollRight))
            _roll = INPUT_SCALE;
    }
    // These are toggles, so they act on the press; reading them as held keys would flip the state
    // again on each frame. If both are pressed in one frame, the arm key is handled and the
    // flight-mode key is dropped.
    if (keys.GetKeyDown(_keyboardInputArm))
        SetArmedStatus(!_armed, false);
    else if (keys.GetKeyDown(_keyboardInputFlightMode))
        ToglgeThroughFlightMode();
}

// A switch acts when it moves, not by where it stands, so an arm state set by key lasts until the
// arm switch is moved. A move counts when the value jumps by more than the delta between two
// calibrated frames; a slow drift in smaller steps triggers nothing.
void JoystickManager::ApplySwitches() {
    // This start value stands when neither a link nor a menu manager can tell the state, and it
    // keeps the reset branch closed.
    MenuUIState state = MenuUIState::START_SPLASH_SCREEN;
    if (_links.CurrentMenuUIState)
        state = _links.CurrentMenuUIState();
    else if (MenuUIManager* menu = MenuUIManager::Instance())
        state = menu->CurrentMenuUIState();
    // The absolute difference makes a flip in either direction restart the scene, so a
    // two-position switch need not be moved back first.
    if (state == MenuUIState::IN_GAME_SCREEN &&
        std::fabs(_rawReset - _rawResetPreviousFrame) > RESET_SCENE_DELTA) {
        // A bound link takes precedence even when an application manager exists.
        if (_links.RestartGameScene)
            _links.RestartGameScene();
        else if (ApplicationManager* application = ApplicationManager::Instance())
            application->RestartGameScene();
        else
            Log::Error("JoystickManager :: Update :: reset switch flipped, but no restart service is bound");
    }
    // The jump says that the switch moved, the level says where to. From -1 to 1 the jump is 2 and
    // the level passes 0.75, so it arms; from 0 to 0.5 the jump is enough but the level is not, so
    // it disarms.
    if (std::fabs(_rawArm - _rawArmPreviousFrame) > ARM_SWITCH_DELTA)
        SetArmedStatus(_rawArm > ARM_CONSIDERED_ACTIVE, false);
    if (std::fabs(_rawFlightMode - _rawFlightModePreviousFrame) > FLIGHT_MODE_SWITCH_DELTA) {
        // Splits the travel into three positions: -1 gives mode 0, 0 gives mode 1 and 1 gives mode
        // 2. The borders belong to the higher mode: exactly -0.75 is mode 1 and exactly 0.5 is
        // mode 2.
        const int mode = _rawFlightMode < -0.75f ? 0 : _rawFlightMode < 0.5f ? 1 : 2;
        UpdateFlightModeAndRaiseEvent(mode, false);
    }
    // Stored even when a flip was not acted on, so a reset switch moved in a menu does not restart
    // the scene later on entering the game. The history starts at 0, which means a switch standing
    // at -1 or 1 counts as moved on the first calibrated frame.
    _rawResetPreviousFrame = _rawReset;
    _rawArmPreviousFrame = _rawArm;
    _rawFlightModePreviousFrame = _rawFlightMode;
}

float JoystickManager::Normalize(float value, int channelIndex) const {
    if (!_joystickSettings) return 0;
    for (const ChannelMap& map : _joystickSettings->Axis) {
        if (map.ChannelIndex != channelIndex) continue;
        // Clamped to the calibrated limits: a stick beyond them, a raw value of ±inf or a travel of 1e-30
        // still gives at most full deflection, so every command stays in its range.
        const float d = value - map.RestingValue;
        if (d > 0) {
            const float travel = map.ValueMaximum - map.RestingValue;
            return travel > 0 ? Bounded(d / travel) : 0.0f;
        }
        if (d < 0) {
            const float travel = map.RestingValue - map.ValueMinimum;
            return travel > 0 ? Bounded(d / travel) : 0.0f;
        }
        return 0;
    }
    return 0;
}

// forced passes the freeze but not the throttle limit. A throttle of 1100 still arms, which is a
// normalized stick of -0.8; anything above it is refused.
void JoystickManager::SetArmedStatus(bool armed, bool forced) {
    if (_freezeArm && !forced) return;
    if (armed && _throttle > THROTTLE_LIMIT_TO_ARM) {
        // Raised before the state changes, so a listener that asks Armed() here still gets the old
        // state. A refused request also disarms a drone that was armed.
        OnArmStateFailed.Invoke();
        _armed = false;
    } else {
        _armed = armed;
    }
    // Raised after each request that passes the freeze, even if the state stayed the same; after a
    // refusal it follows the failure event with false.
    OnArmStateUpdate.Invoke(_armed);
}

void JoystickManager::ToglgeThroughFlightMode() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) {
        Log::Error("JoystickManager :: ToglgeThroughFlightMode :: no settings manager");
        return;
    }
    // A stored mode outside 0..2 (a hand-edited file) steps back into the cycle instead of counting on past
    // it.
    const int next = settings->DroneSettings().FlightMode + 1;
    // Steps 0, 1, 2 and back to 0. A stored 7 gives 8 and a stored -5 gives -4, and both become 0.
    // As the change is not forced, it has no effect while the flight mode is frozen.
    UpdateFlightModeAndRaiseEvent(next >= FLIGHT_MODE_COUNT || next < 0 ? 0 : next, false);
}

// forced passes the freeze, but not the wait for verified settings. The mode is stored as given
// without a range check, so keeping it within 0..2 is up to the caller.
void JoystickManager::UpdateFlightModeAndRaiseEvent(int flightMode, bool forced) {
    if (_freezeFlightMode && !forced) return;
    SettingsManager* settings = SettingsManager::Instance();
    // Before verification the applied drone record holds no loaded values; saving it would overwrite the
    // pilot's file with them.
    if (!settings || !_isFileVerificationCompleted) {
        Log::Warning(
            Str("JoystickManager :: UpdateFlightModeAndRaiseEvent :: settings not loaded yet; flight mode ",
                flightMode, " ignored"));
        return;
    }
    // The record is changed and written before the event, so a listener that reads the settings
    // finds the new mode there.
    settings->DroneSettings().FlightMode = flightMode;
    settings->UpdateDroneSettingsJSONFile();
    OnFlightModeChanged.Invoke(flightMode);
}

void JoystickManager::CopyJoystickSettings() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) {
        Log::Error("JoystickManager :: CopyJoystickSettings :: no settings manager");
        return;
    }
    JoystickSettings copy = settings->JoystickSettings().CalibrationCopy();
    for (auto [name, index] : copy.FunctionChannels())
        if (!JoystickSettings::IsChannelIndex(index))
            Log::Warning(Str("JoystickManager :: CopyJoystickSettings :: ", name, " ", index,
                             " is not one of the ", InputManager::AXIS_BUFFER_LENGTH,
                             " controller channels; that function reads 0"));
    _joystickSettings = std::move(copy);
}

// Visibility is decided at the moment of the call: a controller plugged in or removed afterwards
// does not change it until the next call.
void JoystickManager::ShowUIJoystick(MenuUIState, MenuUIState newState) {
    GameObject* holder = _gameObjectUIJoystick.Get();
    if (!holder) return;
    InputManager* input = InputManager::Instance();
    const bool noController = !input || input->JoystickIndex() == -1;
    holder->SetActive(noController && newState == MenuUIState::IN_GAME_SCREEN);
}

// ApplySwitches reacts to movement alone, so a new drone has to pick up the switch's present
// position here. Without an assigned arm switch the drone is armed at once, though the throttle
// limit can still refuse it.
void JoystickManager::OnDroneCreated() {
    if (!_joystickSettings || _joystickSettings->IndexArm == -1)
        SetArmedStatus(true, false);
    else
        SetArmedStatus(_rawArm > ARM_CONSIDERED_ACTIVE, false);
}

// Freezing writes the rest value immediately instead of waiting for the next frame. Releasing
// writes nothing: the command stays at rest until the next Update reads the stick. The other three
// stick freezes work the same way.
void JoystickManager::FreezeThrottle(bool value) {
    _freezeThrottle = value;
    if (!value) return;
    // The raw rest of the throttle is -1, its lower end, whereas the centred channels rest at 0.
    _rawThrottle = -1;
    _throttle = THROTTLE_IDLE;
}

void JoystickManager::FreezeYaw(bool value) {
    _freezeYaw = value;
    if (!value) return;
    _rawYaw = 0;
    _yaw = 0;
}

void JoystickManager::FreezePitch(bool value) {
    _freezePitch = value;
    if (!value) return;
    _rawPitch = 0;
    _pitch = 0;
}

void JoystickManager::FreezeRoll(bool value) {
    _freezeRoll = value;
    if (!value) return;
    _rawRoll = 0;
    _roll = 0;
}

// Also overwrites freezes that were set one by one, so releasing all of them releases those too.
// The arm state and the flight mode keep their values; just unforced changes to them are blocked.
void JoystickManager::FreezeAll(bool value) {
    _freezeThrottle = _freezeYaw = _freezePitch = _freezeRoll = _freezeArm = _freezeFlightMode = value;
    if (value) RestAllChannels();
}

void JoystickManager::ForgetReadings() {
    _rawRoll = _rawPitch = _rawThrottle = _rawYaw = 0;
    _rawReset = _rawArm = _rawFlightMode = 0;
    _normalizedRoll = _normalizedPitch = _normalizedThrottle = _normalizedYaw = 0;
}

// Shared by a lost focus and FreezeAll. Normalized values, switch readings and the arm state are
// not reset.
void JoystickManager::RestAllChannels() {
    _rawRoll = _rawPitch = _rawYaw = 0;
    _rawThrottle = -1;
    _roll = _pitch = _yaw = 0;
    _throttle = THROTTLE_IDLE;
}

bool JoystickManager::StoreCalibration(SettingsManager& settings, const JoystickSettings& record) {
    const JoystickSettings previous = settings.JoystickSettings();
    settings.SetJoystickSettings(record);
    if (settings.UpdateJoystickSettingsJSONFile()) return true;
    settings.SetJoystickSettings(previous);
    Log::Error(Str("JoystickManager :: the calibration of '", record.JoystickName,
                   "' could not be saved; the previous calibration is kept"));
    return false;
}

void JoystickManager::ShowWarning(const char* term) {
    if (MessageWindowManager* windows = MessageWindowManager::Instance())
        windows->Show(MessageWindowParams::Warning(term).Build());
    else
        Log::Error("JoystickManager :: no message window service to tell the pilot");
}

void JoystickManager::OnTransitionOutDone(MenuUIState oldState) {
    if (oldState != MenuUIState::JOYSTICK_CALIBRATION_SCREEN || !_calibration.IsRunning()) return;
    _calibration.Cancel("the calibration screen was left", nullptr);
}

// ---- Ready-made calibrations -----------------------------------------------------------------------------

void JoystickManager::ListAvailableCalibrations() {
    // Records that the folder was looked at, not that it held files. A missing folder gives an
    // empty list, and ApplyReadyMadeOrReset does not look again because of it.
    _calibrationsListed = true;
    const std::string folder = NimbrelPaths::GetCalibrationsDirectoryPath();
    _availableCalibrations =
        FileSystem::DirectoryExists(folder) ? FileSystem::ListFiles(folder) : std::vector<std::string>{};
}

void JoystickManager::OnConnectedJoystickUpdated(const std::vector<std::string>& possibleInputs) {
    if (!_isFileVerificationCompleted) return;
    if (_calibration.IsRunning()) {
        _calibration.OnControllersChanged(possibleInputs);
        return;
    }
    if (possibleInputs.empty()) return;
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    if (settings->JoystickSettings().JoystickName == possibleInputs[0]) return;
    ApplyReadyMadeOrReset(possibleInputs[0]);
}

void JoystickManager::ApplyReadyMadeOrReset(const std::string& controllerName) {
    if (!_calibrationsListed) ListAvailableCalibrations();
    // What the last controller read belongs to it: the calibration screen's bars would go on showing it.
    ForgetReadings();
    SettingsManager* settings = SettingsManager::Instance();
    // The file name carries the controller's name exactly, so only its own file is read; the name is
    // compared with the listed names, never made into a path.
    const std::string fileName = Str(controllerName, NimbrelPaths::JSON_EXTENSION);
    for (const std::string& path : _availableCalibrations) {
        if (FileSystem::GetFileName(path) != fileName) continue;
        JoystickSettings readyMade;
        if (!ReadyMadeCalibration::Read(path, readyMade)) continue;
        if (readyMade.JoystickName != controllerName) {
            Log::Error(Str("JoystickManager :: ready-made calibration '", path, "' is made for '",
                           readyMade.JoystickName, "'; skipped"));
            continue;
        }
        if (!StoreCalibration(*settings, readyMade)) {
            ShowWarning(TERM_CALIBRATION_NOT_SAVED);
            return;
        }
        CopyJoystickSettings();
        Log::Info(
            Str("JoystickManager :: ready-made calibration '", path, "' applied to '", controllerName, "'"));
        OnJoystickCalibrationUpdated.Invoke();
        if (MessageWindowManager* windows = MessageWindowManager::Instance())
            windows->Show(MessageWindowParams::Warning(termPrecalibrated).Build());
        return;
    }
    // A calibration belongs to its controller: another one without a ready-made file starts uncalibrated. The
    // discarded calibration is kept beside the file first, so it is not lost without a trace.
    const std::string file = NimbrelPaths::GetJoystickSettingsFilePath();
    JoystickSettings& stored = settings->JoystickSettings();
    if (stored.IsCalibrated && FileSystem::FileExists(file)) {
        std::string text;
        const std::string backup = ReadyMadeCalibration::BackupPath(file, stored.JoystickName);
        if (!FileSystem::ReadAllText(file, text) || !FileSystem::WriteAllText(backup, text)) {
            // Better a calibration that belongs to another controller than one lost for good.
            Log::Error(Str("JoystickManager :: could not keep the calibration of '", stored.JoystickName,
                           "' as '", backup, "'; it stays in '", file, "'"));
            return;
        }
        Log::Info(Str("JoystickManager :: the calibration of '", stored.JoystickName, "' is kept as '",
                      backup, "'; '", controllerName, "' starts uncalibrated"));
    }
    stored.FillWithEditorValues();
    settings->UpdateJoystickSettingsJSONFile();
    CopyJoystickSettings();
    OnJoystickCalibrationUpdated.Invoke();
}

}  // namespace nimbrel
