/*
 * Samples the rate formula over half the stick travel, mirrors it into 101-key curves for pitch,
 * roll, yaw and throttle, and draws each on its graph. Both settings events end in GenerateGraphs,
 * which then reshapes the throttle curve from stick offsets to receiver units and fires
 * OnGraphsGenerated last, so listeners find finished curves. PlotGraph and SetThrottleCurve rely
 * on one key layout: key 50 is the centre, key 100 full stick.
 */
#include "drone/RatesManager.h"

#include <cmath>

#include "core/SettingsManager.h"
#include "engine/core/Log.h"

namespace nimbrel {
namespace {

// Keys of the source curve that a 101-key throttle rebuild reads (key 100 sets the scale).
constexpr int THROTTLE_SOURCE_KEYS = 101;
constexpr int CENTRE_KEY = 50;

// The identity throttle, on the key times a rebuild would give.
void IdentityThrottle(std::vector<Keyframe>& keys) {
    // Runs after the times were shifted and stretched, so output equals input, from 500 at key 0
    // to 2000 at key 100.
    for (Keyframe& key : keys) key = Keyframe(key.Time, key.Time);
}

}  // namespace

void RatesManager::OnEnable() {
    Subscribe(true);
}

void RatesManager::OnDisable() {
    Subscribe(false);
}

void RatesManager::Subscribe(bool subscribe) {
    SettingsManager::OnFileVerificationCompleted.Hook(this, &RatesManager::OnFileVerificationCompleted,
                                                      subscribe);
    SettingsManager::OnRateSettingsChanged.Hook(this, &RatesManager::OnRateSettingsChanged, subscribe);
}

void RatesManager::OnFileVerificationCompleted() {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) {
        Log::Error("RatesManager :: OnFileVerificationCompleted :: no settings store");
        return;
    }
    const RateSettings& rates = store->RateSettings();
    GenerateGraphs(rates.PitchRate, rates.RollRate, rates.YawRate, rates.ThrottleRate);
}

void RatesManager::OnRateSettingsChanged(bool containsChanges) {
    SettingsManager* store = SettingsManager::Instance();
    if (!store) {
        Log::Error("RatesManager :: OnRateSettingsChanged :: no settings store");
        return;
    }
    // With pending edits the curves take the unapplied rates; a call with false brings back the
    // stored ones.
    const RateSettings& rates = containsChanges ? store->UnapliedRateSettings() : store->RateSettings();
    GenerateGraphs(rates.PitchRate, rates.RollRate, rates.YawRate, rates.ThrottleRate);
}

void RatesManager::GenerateGraphs(const DroneRates& pitch, const DroneRates& roll, const DroneRates& yaw,
                                  const DroneRates& throttle) {
    PlotGraph(pitch, _pitchCurve.emplace());
    PlotGraph(roll, _rollCurve.emplace());
    PlotGraph(yaw, _yawCurve.emplace());
    PlotGraph(throttle, _throttleCurve.emplace());
    // The throttle graph shows the axis-shaped curve, drawn before the rebuild below.
    _rateLineGraphPitch.UpdateGraph(*_pitchCurve);
    _rateLineGraphRoll.UpdateGraph(*_rollCurve);
    _rateLineGraphYaw.UpdateGraph(*_yawCurve);
    _rateLineGraphThrottle.UpdateGraph(*_throttleCurve);
    // SetThrottleCurve replaces _throttleCurve, so it is given a separate copy of the axis-shaped
    // curve.
    const AnimationCurve source = *_throttleCurve;
    SetThrottleCurve(source);
    OnGraphsGenerated.Invoke();
}

void RatesManager::PlotGraph(const DroneRates& droneRates, AnimationCurve& animationCurve) {
    float samples[COUNT];
    for (int i = 0; i < COUNT; ++i)
        samples[i] = CalculateRateBetaFlight(static_cast<float>(i), droneRates.RCRate, droneRates.SuperRate,
                                             droneRates.RCExpo);
    animationCurve = AnimationCurve();
    // Counts down so that keys are added in rising time, -500 to -10; sample 0 is left to the next
    // loop, so the centre exists once, at index 50.
    for (int i = COUNT - 1; i >= 1; --i) animationCurve.AddKey(-10.0f * static_cast<float>(i), -samples[i]);
    for (int i = 0; i < COUNT; ++i) animationCurve.AddKey(10.0f * static_cast<float>(i), samples[i]);
    for (int i = 0; i < animationCurve.Length(); ++i) animationCurve.SmoothTangents(i, 0);
}

float RatesManager::CalculateRateBetaFlight(float iterator, float rCRate, float superRate, float rCExpo) {
    const float x = iterator / DELIMITER;
    // Above 2 the rate climbs much faster: 2.1 becomes 2.1 + 14.54 * 0.1 = 3.554.
    if (rCRate > 2) rCRate = rCRate + 14.54f * (rCRate - 2);
    // At full stick the weights add up to 1, so expo softens the centre without changing the
    // maximum: expo 0.5 at x 0.5 gives about 0.281.
    const float shaped =
        rCExpo != 0 ? x * static_cast<float>(std::pow(x, 3.0)) * rCExpo + x * (1 - rCExpo) : x;
    float rate = 200 * rCRate * shaped;
    if (superRate != 0) {
        float s = 1 - x * superRate;
        s = std::min(s, 1.0f);
        // The floor keeps a super rate of 1 or more from dividing by zero or reversing the sign,
        // and limits the gain to 100 times.
        s = std::max(s, 0.01f);
        rate = rate * (1 / s);
    }
    return rate;
}

float RatesManager::Clamp(float n, float minn, float maxn) {
    float value = std::min(n, maxn);
    // The lower bound is applied last, so it wins if the bounds are reversed.
    if (value < minn) value = minn;
    return value;
}

void RatesManager::SetThrottleCurve(const AnimationCurve& source) {
    // Key 100 is read below, so a shorter source is turned away before anything changes.
    if (source.Length() < THROTTLE_SOURCE_KEYS) {
        Log::Error(Str("RatesManager :: ThrottleCurve :: a throttle source needs ", THROTTLE_SOURCE_KEYS,
                       " keys, not ", source.Length(), "; the throttle curve is unchanged"));
        return;
    }
    std::vector<Keyframe> keys(source.Keys().size());
    for (size_t k = 0; k < keys.size(); ++k)
        keys[k] = Keyframe(source[static_cast<int>(k)].Time + THROTTLE_MIN,
                           source[static_cast<int>(k)].Value + THROTTLE_MIN);
    // The upper half is stretched to twice its span, so the centre stays at 1000 and the end lands on 2000.
    for (Keyframe& key : keys)
        if (key.Time > THROTTLE_MIN) key.Time = key.Time + (key.Time - THROTTLE_MIN);

    const float top = keys[THROTTLE_SOURCE_KEYS - 1].Value;
    // The negated comparison also catches NaN.
    if (!(top > 0) || !std::isfinite(top)) {
        // A scale from a non-positive or broken value would send infinite or reversed throttle to the motors.
        Log::Error(Str("RatesManager :: ThrottleCurve :: the throttle rates give ", top,
                       " at full throttle; flying a straight throttle instead"));
        IdentityThrottle(keys);
    } else {
        // In double, so the last key lands exactly on 2000.
        const double f = THROTTLE_MAX / static_cast<double>(top);
        for (size_t i = 0; i < keys.size(); ++i) {
            Keyframe& key = keys[i];
            if (key.Time <= THROTTLE_MIN) continue;
            // The correction grows from nothing at key 50 to full at key 100, so the centre does
            // not jump: with top 1250, f is 1.6, key 75 is multiplied by 1.3 and key 100 reaches
            // 2000.
            const double share = (static_cast<double>(i) - CENTRE_KEY) / CENTRE_KEY;
            key.Value = static_cast<float>(key.Value * (1.0 + share * (f - 1.0)));
        }
    }
    AnimationCurve& curve = _throttleCurve.emplace(keys);
    for (int i = 0; i < curve.Length(); ++i) curve.SmoothTangents(i, 0);
}

}  // namespace nimbrel
