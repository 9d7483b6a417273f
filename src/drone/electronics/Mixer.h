#pragma once
// Quad-X mixer: throttle and the three controller outputs into four motor commands on the 1000..2000 scale,
// in the order rear right, front right, rear left, front left.
#include <array>

#include "drone/electronics/QuadMotors.h"

namespace nimbrel {

// How much of each controller output a motor takes. Roll right (+) speeds up the left motors, pitch nose
// down (+) the rear ones, yaw right (+) the pair whose reaction torque turns the frame that way (rear right
// and front left).
struct MotorMix {
    float Roll, Pitch, Yaw;
};
inline constexpr std::array<MotorMix, MOTOR_COUNT> QUAD_X_MIX = {{
    {-1.0f, +1.0f, +1.0f},  // rear right
    {-1.0f, -1.0f, -1.0f},  // front right
    {+1.0f, +1.0f, -1.0f},  // rear left
    {+1.0f, -1.0f, +1.0f},  // front left
}};

// Motor commands on the throttle scale: 1000 idle .. 2000 full, up to 2200 with the Acro boost.
struct MixerResult {
    std::array<float, MOTOR_COUNT> Outputs{};
    float MaxMotor = 0;
    float MinMotor = 0;
    // What the cap took off and the floor added, on the same scale (0 when they did not act).
    float MaxDifference = 0;
    float MinDifference = 0;
};

// Floor: every command is lifted so the lowest reaches minimalSignal. Cap: the highest mixed command (found
// before the floor) is brought down to 2000. Boost: +200 on all four when asked (the Acro low-throttle rule).
MixerResult MixQuadX(float throttle, float roll, float pitch, float yaw, int minimalSignal, bool boost);

}  // namespace nimbrel
