#pragma once
// Quad-X mixer: throttle and the three controller outputs into four motor commands on the 1000..2000 scale,
// in the order rear right, front right, rear left, front left.
#include <array>

namespace nimbrel {

struct MixerResult {
    std::array<float, 4> Outputs{};
    float MaxMotor = 0;
    float MinMotor = 0;
    float MaxDifference = 0;
    float MinDifference = 0;
};

// Floor: every command is lifted so the lowest reaches minimalSignal. Cap: the highest mixed command (found
// before the floor) is brought down to 2000. Boost: +200 on all four when asked (the Acro low-throttle rule).
MixerResult MixQuadX(float throttle, float roll, float pitch, float yaw, int minimalSignal, bool boost);

}  // namespace nimbrel
