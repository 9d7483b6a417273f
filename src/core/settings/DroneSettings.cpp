/*
 * Sets the record's starting values and ties its members to JSON names, so the templates in
 * SettingsFile.h can read, repair and write it.
 */
#include "core/settings/DroneSettings.h"

namespace nimbrel {

void DroneSettings::FillWithEditorValues() {
    // Index 0 of FlightModeOptions, Acro.
    FlightMode = 0;
    CameraFieldOfView = 70.0f;
    CameraAngle = 30.0f;
    CameraFisheyeAmount = 0.5f;
}

const JsonFieldTable<DroneSettings>& DroneSettings::Fields() {
    using S = DroneSettings;
    static const auto fields = JsonFields<S>(
        JsonField("FlightMode", &S::FlightMode), JsonField("CameraFieldOfView", &S::CameraFieldOfView),
        JsonField("CameraAngle", &S::CameraAngle), JsonField("CameraFisheyeAmount", &S::CameraFisheyeAmount));
    return fields;
}

}  // namespace nimbrel
