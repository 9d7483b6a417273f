// Cost of one keyframed-curve evaluation on a curve shaped like the flight controller's rate curves.
#include <benchmark/benchmark.h>

#include "engine/animation/AnimationCurve.h"

using nimbrel::AnimationCurve;

static AnimationCurve RateShapedCurve() {
    AnimationCurve curve;
    for (int i = -50; i <= 50; ++i) {
        float x = static_cast<float>(i) / 50.0f;
        curve.AddKey(static_cast<float>(i * 10), 200.0f * x / (1.0f - 0.7f * (x < 0 ? -x : x)));
    }
    for (int i = 0; i < curve.Length(); ++i) curve.SmoothTangents(i, 0);
    return curve;
}

static void BM_CurveEvaluate101Keys(benchmark::State& state) {
    AnimationCurve curve = RateShapedCurve();
    float t = -500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 7.3f;  // walk across the range so the search is not always the same
        if (t > 520) t = -520;
    }
}
BENCHMARK(BM_CurveEvaluate101Keys);
