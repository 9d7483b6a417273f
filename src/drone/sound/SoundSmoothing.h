#pragma once
// The one smoothing step of the drone's sound drivers: a share of the gap closed per frame, frame time times
// rate, never past the target.
#include "engine/math/Mathf.h"

namespace nimbrel {

inline float SmoothSound(float current, float target, float deltaTime, float rate) {
    return current + (target - current) * Mathf::Clamp01(deltaTime * rate);
}

}  // namespace nimbrel
