#pragma once
// Reading a calibration file that did not come from this controller's own calibration run: a ready-made file
// of Settings/Calibrations. Such a file is data from the package (or from whoever edited it), so it is
// checked before it may drive a drone, and it belongs only to the controller whose exact name it carries.
#include <string>

#include "core/settings/JoystickSettings.h"

namespace nimbrel {

class ReadyMadeCalibration {
public:
    // Reads and checks the file (refused unread beyond its size bound); false (logged) when it is no usable
    // calibration. Fields the file lacks keep
    // their factory values (a missing switch is unassigned).
    static bool Read(const std::string& path, JoystickSettings& out);
    // A calibration the stick pipeline can fly: calibrated, every channel on one of the controller's slots or
    // unassigned, every direction 1 or -1, no more ranges than the controller has axes, and every assigned
    // stick with a range that holds its rest and is not too narrow to fly.
    static bool IsUsable(const JoystickSettings& settings, std::string& problem);
    // Where a discarded calibration of the named controller is kept: beside the settings file, one file per
    // controller, its name reduced to characters that are safe in a file name.
    static std::string BackupPath(const std::string& settingsFilePath, const std::string& controllerName);
};

}  // namespace nimbrel
