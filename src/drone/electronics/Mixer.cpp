/*
 * Mixes throttle and corrections for each motor, then fits the result to the limits by moving all
 * four commands by the same amount, which keeps the differences that steer the frame.
 */
#include "drone/electronics/Mixer.h"

#include <cstddef>

namespace nimbrel {

namespace {
constexpr float MAX_COMMAND = 2000.0f;
constexpr float BOOST = 200.0f;
}  // namespace

MixerResult MixQuadX(float throttle, float roll, float pitch, float yaw, int minimalSignal, bool boost) {
    MixerResult m;
    for (size_t i = 0; i < m.Outputs.size(); ++i) {
        const MotorMix& mix = QUAD_X_MIX[i];
        m.Outputs[i] = throttle + roll * mix.Roll + pitch * mix.Pitch + yaw * mix.Yaw;
    }
    m.MaxMotor = m.Outputs[0];
    m.MinMotor = m.Outputs[0];
    for (size_t i = 1; i < m.Outputs.size(); ++i) {
        if (m.Outputs[i] > m.MaxMotor) m.MaxMotor = m.Outputs[i];
        if (m.Outputs[i] < m.MinMotor) m.MinMotor = m.Outputs[i];
    }
    const float floor = static_cast<float>(minimalSignal);
    // A lowest command of 950 against a floor of 1050 lifts all four by 100.
    if (m.MinMotor < floor) {
        m.MinDifference = floor - m.MinMotor;
        for (float& o : m.Outputs) o += m.MinDifference;
    }
    if (m.MaxMotor > MAX_COMMAND) {
        m.MaxDifference = m.MaxMotor - MAX_COMMAND;
        for (float& o : m.Outputs) o -= m.MaxDifference;
    }
    // Added after the cap, so a command of 2000 can leave as 2200.
    if (boost)
        for (float& o : m.Outputs) o += BOOST;
    return m;
}

}  // namespace nimbrel
