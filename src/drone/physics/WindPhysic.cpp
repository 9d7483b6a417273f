/*
 * Builds the speed-to-drag curve from the drone's physics profile and works out the lift push from
 * a ray cast at a thin box. The drone must be set and its profile loaded before Start, since Start
 * builds the curve at once and without a profile leaves it empty. Refresh then reads the drag for
 * a speed, while LiftEffect combines velocity, motor rpm and the plate hit. The curve is a
 * snapshot: profile changes reach it at the next UpdateCurve.
 */
#include "drone/physics/WindPhysic.h"

#include <cmath>
#include <vector>

#include "drone/electronics/QuadMotors.h"
#include "drone/physics/RealDronePhysic.h"
#include "drone/profiles/DroneSettingsProfile.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

namespace {
constexpr int SAMPLES = 51;
// Matches the 2.0f offset in LiftEffect: the ray starts that far out and has to reach back to the
// plate.
constexpr float LIFT_RAY_LENGTH = 2.0f;
constexpr float LIFT_MIN_SPEED_KMH = 1.0f;
}  // namespace

void WindPhysic::Start() {
    GameObject* plate = GameObject::Create("LiftBody", GetTransform());
    plate->GetTransform()->SetLocalScale({0.25f, 0.035f, 0.25f});
    _liftPlate = plate->AddComponent<BoxCollider>();
    const int layer = LayerMask::NameToLayer(LAYER_WIND_OBJECT);
    if (layer >= 0) {
        plate->SetLayer(layer);
        // The plate exists for ray tests alone, so its layer is cut off from all 32 layers, its
        // own included, and it never pushes on anything.
        for (int i = 0; i <= MAX_LAYER_INDEX; ++i) Physics::IgnoreLayerCollision(i, layer, true);
    }
    _liftBody = plate->GetTransform();
    _liftMask = LayerMask::GetMask(LAYER_WIND_OBJECT);
    UpdateCurve();
}

// With the default delimiter, rcCommand 0..50 becomes x 0..1. At x = 1 the expo term vanishes:
// begin 1, rate 2.4 and acrop 0.212 give 2.4 + 0.005088.
float WindPhysic::ThrottleCalculate(float rcCommand, float rate, float expo, float acrop) const {
    const DroneSettingsProfile* profile = _drone ? _drone->PhysicsProfile() : nullptr;
    const float begin = profile ? profile->BeginAirDrag : 0.0f;
    const float end = profile ? profile->EndAirDrag : 0.0f;
    float x = rcCommand / delimiter;
    x = x * (begin + (x * x - 1.0f) * (end * 0.01f * expo));
    return x * (std::fabs(x) * rate * acrop * 0.01f + rate);
}

void WindPhysic::UpdateCurve() {
    const DroneSettingsProfile* profile = _drone ? _drone->PhysicsProfile() : nullptr;
    AnimationCurve curve;
    if (!profile) {
        AnimationCurveWindDragMultiplier = curve;
        return;
    }
    // Dividing by q rescales the shape so that the last sample equals MaxDragValue before
    // InitialDrag is added.
    float s[SAMPLES];
    const RaceFlightSetting& r = profile->RateAirDrag;
    for (int i = 0; i < SAMPLES; ++i)
        s[i] = ThrottleCalculate(static_cast<float>(i), r.rfRate, r.rfExpo, r.rfAcro);
    // A profile without a drag ceiling (or with a flat drag shape) would divide by zero: fall back to the
    // constant initial drag instead of handing the rigid body a NaN force.
    const float q = profile->MaxDragValue != 0.0f ? s[SAMPLES - 1] / profile->MaxDragValue : 0.0f;
    const bool usable = std::isfinite(q) && q != 0.0f;
    if (!usable)
        Log::Warning(
            "WindPhysic :: UpdateCurve :: MaxDragValue or the drag shape is zero; drag stays at InitialDrag");
    bool havePrevious = false;
    float previousTime = 0;
    for (int i = 0; i < SAMPLES; ++i) {
        float t = profile->MaxSpeedValue * static_cast<float>(i);
        float value = (usable ? s[i] / q : 0.0f) + profile->InitialDrag;
        // Past ExtraDragMaxSpeed only the key spacing changes, not the values. With MaxSpeedValue
        // 10, a limit of 100 and MaxReducer 2, keys run 90, 100, 102, 104 and end at 180.
        if (t > profile->ExtraDragMaxSpeed) {
            if (havePrevious) t = previousTime + profile->MaxReducer;
        } else if (t < profile->ExtraDragMinSpeed) {
            value = 0;
        }
        if (!std::isfinite(t) || !std::isfinite(value)) continue;
        // Keys must rise strictly in time; a sample that would not is left out.
        if (havePrevious && t <= previousTime) continue;
        curve.AddKey(t, value);
        previousTime = t;
        havePrevious = true;
    }
    for (int i = 0; i < curve.Length(); ++i) curve.SmoothTangents(i, tangentweight);
    AnimationCurveWindDragMultiplier = curve;
}

bool WindPhysic::PlateOnLiftLayers() const {
    return _liftPlate && ((static_cast<uint32_t>(_liftMask) >> _liftPlate->Layer()) & 1u);
}

void WindPhysic::Refresh(float velocity) {
    Drag = std::fabs(AnimationCurveWindDragMultiplier.Evaluate(velocity));
}

Vector3 WindPhysic::LiftEffect(Vector3 velocity, float rrRpm, float frRpm, float rlRpm, float flRpm) {
    const DroneSettingsProfile* profile = _drone ? _drone->PhysicsProfile() : nullptr;
    if (!profile) return Vector3::Zero();
    // Idle motors give a factor of 1; a mean of 20000 rpm with a multiplier of 0.00005 gives 2.
    propLiftEffect = (rrRpm + frRpm + rlRpm + flRpm) / MOTOR_COUNT * profile->RpmLiftMultiplier + 1.0f;
    const float v = velocity.Magnitude();
    const Vector3 windPosition = GetTransform()->Position();
    speedVectorPosition = v * Mathf::MS_TO_KMH > LIFT_MIN_SPEED_KMH
                              ? windPosition + velocity.Normalized() * 2.0f
                              : Vector3::Zero();
    const Vector3 toWind = windPosition - speedVectorPosition;
    // The ray is aimed at this drone's own plate: test it alone rather than walk the world to find it.
    if (PlateOnLiftLayers() && _liftPlate->Raycast(speedVectorPosition, toWind, hit, LIFT_RAY_LENGTH)) {
        // Flipped to point into the plate, so a head-on hit measures 0 degrees.
        normalDir = -hit.Normal;
        angle = Vector3::Angle(toWind, normalDir);
        sinValue = std::sin(angle * Mathf::DEG2RAD);
        cosValue = std::cos(angle * Mathf::DEG2RAD);
        const float f = (angle >= 45.0f && angle < 90.0f) ? cosValue : sinValue;
        normalDir = normalDir * f;
        resultVector = normalDir.Normalized() + GetTransform()->Forward().Normalized();
    }
    // v is in m/s here, unlike the km/h that Refresh takes. resultVector persists between calls,
    // so without a hit the last direction is scaled by the current speed.
    return resultVector * (v * profile->LiftEffect * propLiftEffect);
}

}  // namespace nimbrel
