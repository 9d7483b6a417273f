#pragma once
// The widgets' one timed animation loop (hover fades, click pulses). As the routine starts, `begin` sets the
// first look and returns the step; the step runs at once and then once a frame, each time with the progress
// grown by frameTime / duration, until the progress has passed 1; then `done` runs. Without a step the
// routine only keeps time.
#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

using AnimationStep = std::function<void(float progress)>;

Routine TimedAnimation(float duration, std::function<AnimationStep()> begin, std::function<void()> done);

// A click pulse's scale at `progress`: the curve, held to 0..1, from the rest scale to the peak one.
float PulseScale(const AnimationCurve& curve, float progress, float rest, float peak);

}  // namespace nimbrel
