#include "drone/physics/PIDController.h"

namespace nimbrel {
namespace {
// The rate rule carries its previous output into the next, scaled down by this each step.
constexpr float OUTPUT_CARRY = 0.25f;
// Lower limit tested first, so inverted limits resolve to the lower one.
float ClampLowerFirst(float value, Vector2 limits) {
    if (value < limits.x) return limits.x;
    if (value > limits.y) return limits.y;
    return value;
}
}  // namespace

void PIDController::Refresh(float deltaTime, float target, float current, const PIDSettings& pidSetting) {
    Target = target;
    Current = current;
    const float e = target - current;
    error = e;
    reset = reset + e * (pidSetting.I * deltaTime);
    const float sum = reset + e * pidSetting.P + pidSetting.D * (e - lastError);
    lastError = e;
    Output = (Output + sum * deltaTime) * OUTPUT_CARRY;
    const Vector2 limits = pidSetting.minMax;
    if (limits.x != 0 || limits.y != 0) Output = ClampLowerFirst(Output, limits);
}

void PIDController::RefreshAngleMode(float deltaTime, float target, float current,
                                     const PIDSettings& pidSetting) {
    const Vector2 limits = pidSetting.minMax;
    const float e = target - current;
    IntegralTerm = ClampLowerFirst(IntegralTerm + e * pidSetting.I * deltaTime, limits);
    const float out =
        IntegralTerm + e * pidSetting.P - pidSetting.D * ((current - CurrentPreviousFrame) / deltaTime);
    CurrentPreviousFrame = current;
    Output = ClampLowerFirst(out, limits);
}

}  // namespace nimbrel
