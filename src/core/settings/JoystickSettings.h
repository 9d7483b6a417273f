#pragma once
// Settings/JoystickSettings.json and the ready-made calibrations in Settings/Calibrations: which controller
// channel drives each function, its direction, and the calibrated range of every channel.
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

    // Invert value -> InvertOptions index: -1 is "Yes" (1), anything else "No" (0).
    static int GetIndexBasedOnOption(int value) { return value == -1 ? 1 : 0; }
    // InvertOptions index -> invert value: 1 is -1, anything else 1.
    static int GetValueBasedOnIndex(int index) { return index == 1 ? -1 : 1; }

    static const JsonFieldTable<JoystickSettings>& Fields();
};

}  // namespace nimbrel
