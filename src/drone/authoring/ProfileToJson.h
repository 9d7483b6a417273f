#pragma once
// Authoring aid: writes part and profile records to the log as compact JSON, for pasting into part files, and
// turns a motor file's text into the motor record.
#include <string>

#include "drone/profiles/CameraProfile.h"
#include "drone/profiles/MotorProfile.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class ProfileToJson : public Component {
public:
    // A motor file's text, pasted in.
    std::string MotorJSON;
    nimbrel::BatteryProfile BatteryProfile;
    nimbrel::MotorProfile MotorProfile;
    nimbrel::JoystickProfile JoystickProfile;
    nimbrel::CameraProfile CameraProfile;

    void DebugBatteryProfile() const;
    void DebugMotorProfile() const;
    void DebugJoystickProfile() const;
    void DebugCameraProfile() const;
    // Reads MotorJSON as a motor file into MotorProfile and logs it; false (logged, record kept) when the
    // text is not a motor record.
    bool GenerateMotorProfile();
};

}  // namespace nimbrel
