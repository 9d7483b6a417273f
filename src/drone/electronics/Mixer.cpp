#include "drone/electronics/Mixer.h"

namespace nimbrel {

namespace {
constexpr float MAX_COMMAND = 2000.0f;
constexpr float BOOST = 200.0f;
}  // namespace

MixerResult MixQuadX(float throttle, float roll, float pitch, float yaw, int minimalSignal, bool boost) {
    MixerResult m;
    m.Outputs = {throttle - roll + pitch + yaw, throttle - roll - pitch - yaw, throttle + roll + pitch - yaw,
                 throttle + roll - pitch + yaw};
    m.MaxMotor = m.Outputs[0];
    m.MinMotor = m.Outputs[0];
    for (int i = 1; i < 4; ++i) {
        if (m.Outputs[i] > m.MaxMotor) m.MaxMotor = m.Outputs[i];
        if (m.Outputs[i] < m.MinMotor) m.MinMotor = m.Outputs[i];
    }
    const float floor = static_cast<float>(minimalSignal);
    if (m.MinMotor < floor) {
        m.MinDifference = floor - m.MinMotor;
        for (float& o : m.Outputs) o += m.MinDifference;
    }
    if (m.MaxMotor > MAX_COMMAND) {
        m.MaxDifference = m.MaxMotor - MAX_COMMAND;
        for (float& o : m.Outputs) o -= m.MaxDifference;
    }
    if (boost)
        for (float& o : m.Outputs) o += BOOST;
    return m;
}

}  // namespace nimbrel
