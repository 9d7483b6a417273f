#include "widgets/TimedAnimation.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
namespace {

float Progress(float duration) {
    // A duration of zero or less (a scene fault) finishes at the first step instead of never.
    return duration > 0 ? Time::DeltaTime() / duration : 2.0f;
}

}  // namespace

Routine TimedAnimation(float duration, std::function<AnimationStep()> begin, std::function<void()> done) {
    const AnimationStep step = begin ? begin() : AnimationStep{};
    float t = Progress(duration);
    if (step) step(t);
    while (true) {
        co_await NextFrame();
        if (t > 1) break;
        t += Progress(duration);
        if (step) step(t);
    }
    if (done) done();
}

float PulseScale(const AnimationCurve& curve, float progress, float rest, float peak) {
    return Mathf::Lerp(rest, peak, Mathf::Clamp01(curve.Evaluate(progress)));
}

}  // namespace nimbrel
