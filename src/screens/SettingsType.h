#pragma once
// Which settings record a part of the settings screen stands for.
#include <cstdint>

namespace nimbrel {

enum class SettingsType : uint8_t { None = 0, General = 1, Video = 2, Audio = 3, Rate = 4, Drone = 5 };

}  // namespace nimbrel
