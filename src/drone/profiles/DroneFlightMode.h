#pragma once
#include <cstdint>

namespace nimbrel {

// Acro: sticks command rotation rates. Angle: roll and pitch sticks command attitude up to AngleModeAngle.
// Horizon: Angle near the centre, rates at full stick.
enum class DroneFlightMode : uint8_t { ACRO = 0, ANGLE = 1, HORIZON = 2 };

}  // namespace nimbrel
