#pragma once
#include <string>
#include <vector>

namespace nimbrel::testing {
// The option rows of each settings tab in reading order (column after column), as the settings screen
// builds them; the screen's tests walk them all.
inline const std::vector<std::vector<std::string>> SETTINGS_PAGE_ROWS = {
    {"Camera Noise", "Language", "Joystick HUD", "Post Processing", "Line Assistance", "Drone Motors"},
    {"Flight Mode", "Camera Angle", "Field Of View", "Fisheye"},
    {"Resolution", "Frame Limit", "Texture Quality", "Anti Aliasing", "Anisotropic Filtering",
     "Vertical Sync", "Shadows", "Shadow Quality", "Level Of Detail", "Motion Blur"},
    {"Rate Profile", "Pitch RC Rate", "Pitch Super Rate", "Pitch RC Expo", "Roll RC Rate", "Roll Super Rate",
     "Roll RC Expo", "Yaw RC Rate", "Yaw Super Rate", "Yaw RC Expo", "Throttle Super Rate"},
};
}  // namespace nimbrel::testing
