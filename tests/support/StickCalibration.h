#pragma once
#include <string>

#include "core/settings/JoystickSettings.h"

namespace nimbrel::testing {
// A controller calibrated on this machine: the four sticks on the given axes, each spanning -1..1 and
// resting at 0.
inline JoystickSettings FullRangeCalibration(const std::string& joystickName, int roll, int pitch,
                                             int throttle, int yaw) {
    JoystickSettings calibration;
    calibration.FillWithEditorValues();
    calibration.JoystickName = joystickName;
    calibration.IsCalibrated = true;
    calibration.Axis = {{pitch, -1, 1, 0}, {roll, -1, 1, 0}, {throttle, -1, 1, 0}, {yaw, -1, 1, 0}};
    calibration.IndexRoll = roll;
    calibration.IndexPitch = pitch;
    calibration.IndexThrottle = throttle;
    calibration.IndexYaw = yaw;
    return calibration;
}
}  // namespace nimbrel::testing
