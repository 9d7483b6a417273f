#pragma once
// Settings/JoystickSettings.json and the ready-made calibrations in Settings/Calibrations: which controller
// channel drives each function, its direction, and the calibrated range of every channel.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/settings/SettingsOptions.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct ChannelMap {
    int ChannelIndex = 0;
    // Lowest and highest raw values seen while calibrating, and the raw value at rest.
    float ValueMinimum = 0;
    float ValueMaximum = 0;
    float RestingValue = 0;

    static const JsonFieldTable<ChannelMap>& Fields();
};

struct JoystickSettings {
    static inline const OptionTable InvertOptions{"Joystick Calibration/No", "Joystick Calibration/Yes"};
    static const OptionTable AxisOptions;

    // As many ranges as the input layer's axis buffer has slots: no controller has more to calibrate.
    static constexpr size_t MAX_AXIS_ENTRIES = 20;
    // A calibration file of that many pretty-printed ranges takes about 3 KB; anything beyond this is no
    // calibration and is refused before it is parsed.
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;
    // Controller axes read -1..1. An assigned stick whose calibrated range is narrower than 1 % of that span
    // would turn the slightest noise into full deflection (or a range of 1e-30 into 5e32).
    static constexpr float AXIS_SPAN = 2.0f;
    static constexpr float MINIMUM_AXIS_RANGE = AXIS_SPAN * 0.01f;

    std::string JoystickName;
    bool IsCalibrated = false;
    bool IsRadioTransmitter = false;
    std::vector<ChannelMap> Axis;
    // Channel per function; -1 is none.
    int IndexThrottle = 0;
    int IndexYaw = 0;
    int IndexPitch = 0;
    int IndexRoll = 0;
    int IndexReset = 0;
    int IndexArm = 0;
    int IndexFlightMode = 0;
    // 1 normal, -1 inverted.
    int InvertThrottle = 0;
    int InvertYaw = 0;
    int InvertPitch = 0;
    int InvertRoll = 0;
    int InvertReset = 0;
    int InvertArm = 0;
    int InvertFlightMode = 0;

    void FillWithEditorValues();
    // The calibration without the controller's name, as the stick pipeline works from it: the name belongs
    // to the stored record, which is the one matched against the connected controller.
    JoystickSettings CalibrationCopy() const;
    // Empty when the ranges can be flown as recorded; otherwise what stands against them (more ranges than a
    // controller has axes, or an assigned stick's range too narrow).
    std::string RangeProblem() const;

    struct FunctionChannel {
        const char* Name;
        int Index;
    };
    // Each function's channel under its member name, the four sticks first.
    std::array<FunctionChannel, 7> FunctionChannels() const;
    // None (-1) or one of the slots a controller's axes are read into.
    static bool IsChannelIndex(int index) {
        return index >= -1 && index < static_cast<int>(MAX_AXIS_ENTRIES);
    }

    // Invert value -> InvertOptions index: -1 is "Yes" (1), anything else "No" (0).
    static int GetIndexBasedOnOption(int value) { return value == -1 ? 1 : 0; }
    // InvertOptions index -> invert value: 1 is -1, anything else 1.
    static int GetValueBasedOnIndex(int index) { return index == 1 ? -1 : 1; }

    static const JsonFieldTable<JoystickSettings>& Fields();
};

}  // namespace nimbrel
