/*
 * Turns the rigid body's motion into gyroscope and accelerometer readings in body axes, each
 * sensor keeping its previous sample so that the next call can take a difference.
 */
#include "drone/electronics/Sensors.h"

#include <cmath>

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace nimbrel {

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
}

void GyroscopeSensor::Refresh(const Rigidbody& rigidbody) {
    Refresh(rigidbody.AngularVelocity(), rigidbody.Rotation());
}

void GyroscopeSensor::Refresh(Vector3 worldAngularVelocity, Quaternion bodyRotation) {
    // The inverse body rotation takes the world rate into body axes, and the factor turns rad/s
    // into deg/s.
    Velocity = (Quaternion::Inverse(bodyRotation) * worldAngularVelocity) * RAD_TO_DEG;
    const float n = NoisePercentage;
    if (n != 0.0f) {
        Velocity.x += Random::Range(-n, n);
        Velocity.y += Random::Range(-n, n);
        Velocity.z += Random::Range(-n, n);
    }
    AngularAcceleration = Velocity - previousFrame_AngularVelocity;
    previousFrame_AngularVelocity = Velocity;
}

void AccelerometerSensor::Refresh(float /*d_dt*/, Vector3 vel, Vector3 up, Quaternion rot) {
    const Quaternion worldToBody = Quaternion::Inverse(rot);
    _velocity = vel;
    Vector3 b = worldToBody * (vel - previousFrame_Velocity);
    noise = b * (_noisePercentage / 100.0f);
    _acceleration = b + noise;
    previousFrame_Velocity = vel;
    _acceleration = (_acceleration + worldToBody * Physics::Gravity()) / _outputMultiplier;
    _velocityY = vel.Magnitude() <= 0.00001f ? Vector3::Zero() : up * Vector3::Dot(up, vel);
    // At rest and level, gravity reads (0, -9.81, 0): atan2(-9.81, 0) is -90 degrees, and the
    // added 90 makes pitch 0. Upside down, y is +9.81 and pitch becomes 180.
    pitch = std::atan2(_acceleration.y, _acceleration.z) * RAD_TO_DEG + 90.0f;
    roll = std::atan2(-_acceleration.x,
                      std::sqrt(_acceleration.y * _acceleration.y + _acceleration.z * _acceleration.z)) *
           -RAD_TO_DEG;
}

}  // namespace nimbrel
