#pragma once
// One attitude control loop. The flight controller keeps one per axis for the drone's whole life, so a
// flight-mode change carries the integrals and the last output over; only putting the drone down at a new
// pose starts the loops afresh.
#include "drone/profiles/PIDSettings.h"

namespace nimbrel {

class PIDController {
public:
    float Output = 0;
    float Target = 0;
    float Current = 0;
    float error = 0;
    float lastError = 0;
    float reset = 0;         // integral of the rate rule, never clamped
    float IntegralTerm = 0;  // integral of the angle rule
    float CurrentPreviousFrame = 0;

    // Rate rule (degrees per second). The derivative is the change of error per step, and the previous output
    // is carried and scaled by a quarter every step, so a constant drive settles at a third of sum * dt.
    void Refresh(float deltaTime, float target, float current, const PIDSettings& pidSetting);
    // Angle rule (degrees). Derivative on the measurement, per second; the output always obeys the limits.
    void RefreshAngleMode(float deltaTime, float target, float current, const PIDSettings& pidSetting);
};

}  // namespace nimbrel
