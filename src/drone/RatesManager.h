#pragma once
// Turns the pilot's rate settings into the curves the flight controller reads every step: stick offset
// (-500..500) to rotation rate in degrees per second for pitch, roll and yaw, and receiver throttle
// (1000..2000) to the mixer's throttle command. Rebuilt whenever the settings store reports new applied or
// edited rates; the curves follow the edit copy while it differs from the applied rates.
#include <optional>

#include "core/Singleton.h"
#include "core/settings/RateSettings.h"
#include "drone/RateLineRendererGraph.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Event.h"

namespace nimbrel {

class RatesManager : public Singleton<RatesManager> {
public:
    static constexpr float DELIMITER = 50.0f;  // samples per half stick travel
    static constexpr int COUNT = 51;           // samples per curve half, 0..50
    static constexpr float THROTTLE_MIN = 1000.0f;
    static constexpr float THROTTLE_MAX = 2000.0f;

    static inline Event<> OnGraphsGenerated;

    // None until the first rebuild. A rebuild replaces a curve in place, so a held pointer sees the new one.
    const AnimationCurve* PitchCurve() const { return Get(_pitchCurve); }
    const AnimationCurve* RollCurve() const { return Get(_rollCurve); }
    const AnimationCurve* YawCurve() const { return Get(_yawCurve); }
    const AnimationCurve* ThrottleCurve() const { return Get(_throttleCurve); }
    // Rebuilds the throttle curve from an axis-shaped curve of at least 101 keys.
    void SetThrottleCurve(const AnimationCurve& source);

    RateLineRendererGraph& RateLineGraphPitch() { return _rateLineGraphPitch; }
    RateLineRendererGraph& RateLineGraphRoll() { return _rateLineGraphRoll; }
    RateLineRendererGraph& RateLineGraphYaw() { return _rateLineGraphYaw; }
    RateLineRendererGraph& RateLineGraphThrottle() { return _rateLineGraphThrottle; }

    // Full-stick rates in degrees per second.
    float MaxPitchValue() const { return FullStick(_pitchCurve); }
    float MaxRollValue() const { return FullStick(_rollCurve); }
    float MaxYawValue() const { return FullStick(_yawCurve); }

    void GenerateGraphs(const DroneRates& pitch, const DroneRates& roll, const DroneRates& yaw,
                        const DroneRates& throttle);
    static void PlotGraph(const DroneRates& droneRates, AnimationCurve& animationCurve);
    // The open flight-controller firmware's rate formula at stick sample `iterator` (0..50).
    static float CalculateRateBetaFlight(float iterator, float rCRate, float superRate, float rCExpo);
    static float Clamp(float n, float minn, float maxn);

    void OnFileVerificationCompleted();
    void OnRateSettingsChanged(bool containsChanges);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool subscribe);
    static const AnimationCurve* Get(const std::optional<AnimationCurve>& curve) {
        return curve ? &*curve : nullptr;
    }
    static float FullStick(const std::optional<AnimationCurve>& curve) {
        return curve ? curve->Evaluate(500) : 0;
    }

    RateLineRendererGraph _rateLineGraphPitch;
    RateLineRendererGraph _rateLineGraphRoll;
    RateLineRendererGraph _rateLineGraphYaw;
    RateLineRendererGraph _rateLineGraphThrottle;
    std::optional<AnimationCurve> _pitchCurve;
    std::optional<AnimationCurve> _rollCurve;
    std::optional<AnimationCurve> _yawCurve;
    std::optional<AnimationCurve> _throttleCurve;
};

}  // namespace nimbrel
