#pragma once
// Static and dynamic thrust of a propeller (N), diameter and pitch in inches, forward speed in km/h: the
// thrust falls to zero as the airspeed reaches the pitch speed.
#include <cmath>

namespace nimbrel {

inline float PropellerThrust(float rpm, float diameter, float pitch, float speedKmh) {
    return rpm * 4.392399e-8f * std::pow(diameter, 3.5f) / std::sqrt(pitch) *
           (rpm * 4.2333297e-4f * pitch - speedKmh / 3.6f);
}

}  // namespace nimbrel
