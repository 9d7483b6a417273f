#pragma once
// Aerodynamic terms of the flight model: a drag coefficient that grows with speed along a curve shaped from
// the physics profile, and the lift push found by casting a ray at a thin plate that stands for the drone's
// body.
#include "drone/physics/DroneLayerNames.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class BoxCollider;
class RealDronePhysic;
class Rigidbody;

class WindPhysic : public Component {
public:
    static constexpr const char* LAYER_WIND_OBJECT = DroneLayerNames::DRONE_LIFT_OBJECT;
    static constexpr int MAX_LAYER_INDEX = 31;

    float tangentweight = 0.5f;
    AnimationCurve AnimationCurveWindDragMultiplier;
    float Drag = 0;
    float DotProduct = 0;
    float DotDragEffectStrength = 0.15f;
    RaycastHit hit;
    Vector3 speedVectorPosition;
    Vector3 normalDir;
    Vector3 resultVector;
    float angle = 0;
    float sinValue = 0;
    float cosValue = 0;
    float propLiftEffect = 0;
    float delimiter = 50;

    void SetDrone(RealDronePhysic* drone) { _drone = drone; }

    void Start() override;
    // velocity: the drone's speed in km/h.
    void Refresh(float velocity);
    Vector3 LiftEffect(Vector3 velocity, float rrRpm, float frRpm, float rlRpm, float flRpm);
    void UpdateCurve();
    float ThrottleCalculate(float rcCommand, float rate, float expo, float acrop) const;

    // The lift plate (created at start).
    Transform* LiftBody() const { return _liftBody; }

private:
    bool PlateOnLiftLayers() const;

    RealDronePhysic* _drone = nullptr;
    Transform* _liftBody = nullptr;
    BoxCollider* _liftPlate = nullptr;
    int _liftMask = 0;
};

}  // namespace nimbrel
