#pragma once
// Seedable uniform random numbers; ranges are closed at both ends for floats.
#include <cstdint>

namespace nimbrel {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform in [min, max].
    static float Range(float min, float max);
    // Uniform in [min, max) like a half-open integer range; returns min when max <= min.
    static int Range(int min, int max);
    static float Value() { return Range(0.0f, 1.0f); }
};

}  // namespace nimbrel
