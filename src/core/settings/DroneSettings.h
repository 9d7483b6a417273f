#pragma once
// Settings/DroneSettings.json: flight mode and the drone camera's field of view, tilt and fisheye strength.
#include "core/settings/SettingsOptions.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct DroneSettings {
    static inline const OptionTable FlightModeOptions{"Setting Option/Acro", "Setting Option/Angle",
                                                      "Setting Option/Horizon"};

    // 0 Acro, 1 Angle, 2 Horizon.
    int FlightMode = 0;
    // Degrees.
    float CameraFieldOfView = 0;
    // Camera tilt, degrees.
    float CameraAngle = 0;
    float CameraFisheyeAmount = 0;

    void FillWithEditorValues();
    void DeepCopyFrom(const DroneSettings& other) { DeepCopy(*this, other); }
    bool CompareTo(const DroneSettings& other) const { return RecordsEqual(*this, other); }

    static const JsonFieldTable<DroneSettings>& Fields();
};

}  // namespace nimbrel
