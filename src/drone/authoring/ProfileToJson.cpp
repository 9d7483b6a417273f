/*
 * Logs the held profiles as JSON and fills MotorProfile from pasted text.
 */
#include "drone/authoring/ProfileToJson.h"

#include "engine/core/Log.h"

namespace nimbrel {

void ProfileToJson::DebugBatteryProfile() const {
    // The cast selects the ToJson for the file record type.
    Log::Info(ToJson(static_cast<const BatteryProfileJSON&>(BatteryProfile)));
}

void ProfileToJson::DebugMotorProfile() const {
    Log::Info(ToJson(static_cast<const MotorProfileJSON&>(MotorProfile)));
}

void ProfileToJson::DebugJoystickProfile() const {
    Log::Info(ToJson(JoystickProfile));
}

void ProfileToJson::DebugCameraProfile() const {
    Log::Info(ToJson(static_cast<const CameraProfileJSON&>(CameraProfile)));
}

bool ProfileToJson::GenerateMotorProfile() {
    MotorProfileJSON record;
    if (!FromJson(MotorJSON, record)) {
        Log::Error("ProfileToJson :: GenerateMotorProfile :: the pasted text is not a motor record");
        return false;
    }
    // Reached only after a successful parse; the log then shows the profile as stored, not the
    // pasted text.
    MotorProfile.CopyFromOriginal(record);
    DebugMotorProfile();
    return true;
}

}  // namespace nimbrel
