#pragma once
// The flight controller's measurements: body-axis rotation rates (deg/s) and an attitude estimate from the
// specific force the accelerometer sees.
#include "drone/assembly/Module.h"
#include "engine/math/Quaternion.h"

namespace nimbrel {

class Rigidbody;

class GyroscopeSensor : public Module {
public:
    // Body axes, deg/s, noise included.
    Vector3 Velocity;
    // Change of Velocity over one physics step (not divided by time).
    Vector3 AngularAcceleration;
    // Absolute noise amplitude in deg/s, written each step by the flight model's prop-wash rule.
    float NoisePercentage = 0;
    Vector3 previousFrame_AngularVelocity;

    void Refresh(const Rigidbody& rigidbody);
    void Refresh(Vector3 worldAngularVelocity, Quaternion bodyRotation);
};

class AccelerometerSensor : public Module {
public:
    Vector3 Velocity() const { return _velocity; }
    Vector3 VelocityY() const { return _velocityY; }
    Vector3 Acceleration() const { return _acceleration; }

    // d_dt is unused: the reading is the velocity change per step plus gravity, as the attitude estimate
    // expects.
    void Refresh(float d_dt, Vector3 vel, Vector3 up, Quaternion rot);

    Vector3 previousFrame_Velocity;
    Vector3 noise;
    // Degrees; roll positive to the right, pitch positive nose down, 180 upside down.
    float roll = 0;
    float pitch = 0;

private:
    float _outputMultiplier = 1;
    float _noisePercentage = 1;
    Vector3 _velocity;
    Vector3 _velocityY;
    Vector3 _acceleration;
};

}  // namespace nimbrel
