#pragma once
// Static and dynamic thrust of a propeller (N), diameter and pitch in inches, forward speed in km/h: the
// thrust falls to zero as the airspeed reaches the pitch speed.
#include <cmath>

#include "engine/math/Mathf.h"

namespace nimbrel {

// The part that depends only on the propeller: d^3.5 / sqrt(pitch).
inline float PropellerGeometryFactor(float diameter, float pitch) {
    return std::pow(diameter, 3.5f) / std::sqrt(pitch);
}

inline float PropellerThrust(float rpm, float geometryFactor, float pitch, float speedKmh) {
    return rpm * 4.392399e-8f * geometryFactor * (rpm * 4.2333297e-4f * pitch - speedKmh / Mathf::MS_TO_KMH);
}

}  // namespace nimbrel
