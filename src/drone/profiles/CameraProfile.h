/*
 * Pairs each JSON record with a second type that CopyFromOriginal fills from it; the camera pair
 * shares its fields by inheritance, while the joystick pair repeats them.
 */
#pragma once
// Camera part record (Parts/Camera/<name>.json) and the joystick record that only the authoring log writes.
#include <string>

#include "engine/json/Json.h"

namespace nimbrel {

struct CameraProfileJSON {
    std::string Name;
    float Weight = 0;

    static const JsonFieldTable<CameraProfileJSON>& Fields();
};

struct CameraProfile : CameraProfileJSON {
    // Assigns just the base part, so a field added to CameraProfileJSON is copied with no change
    // here, while one added to CameraProfile itself keeps its value.
    void CopyFromOriginal(const CameraProfileJSON& original) {
        static_cast<CameraProfileJSON&>(*this) = original;
    }
};

struct JoystickProfileJSON {
    int AxisNameRoll = 0;
    int AxisNamePitch = 0;
    int AxisNameYaw = 0;
    int AxisNameThrottle = 0;
    int AxisNameArm = 0;
    int AxisNameReset = 0;
    int AxisInvertedRoll = 0;
    int AxisInvertedPitch = 0;
    int AxisInvertedYaw = 0;
    int AxisInvertedThrottle = 0;
    int AxisInvertedArm = 0;
    int AxisInvertedReset = 0;
    bool XboxController = false;
    int DelayInMilliseconds = 0;

    static const JsonFieldTable<JoystickProfileJSON>& Fields();
};

// Not derived from JoystickProfileJSON, so a new axis has to be added to both structs, both field
// tables and the copy.
struct JoystickProfile {
    int DelayInMilliseconds = 0;
    int AxisNameRoll = 0;
    int AxisNamePitch = 0;
    int AxisNameYaw = 0;
    int AxisNameThrottle = 0;
    int AxisNameArm = 0;
    int AxisNameReset = 0;
    int AxisInvertedRoll = 0;
    int AxisInvertedPitch = 0;
    int AxisInvertedYaw = 0;
    int AxisInvertedThrottle = 0;
    int AxisInvertedArm = 0;
    int AxisInvertedReset = 0;
    bool XboxController = false;

    void CopyFromOriginal(const JoystickProfileJSON& original);
    static const JsonFieldTable<JoystickProfile>& Fields();
};

}  // namespace nimbrel
