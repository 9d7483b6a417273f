#pragma once
// Each physics step: sticks to targets through the rate curves, three PID loops against the gyroscope and the
// accelerometer according to the flight mode, and the quad-X mix into four speed-controller commands.
#include "drone/assembly/Module.h"
#include "drone/physics/PIDController.h"
#include "engine/scene/Object.h"

namespace nimbrel {

class AccelerometerSensor;
class ElectronicSpeedControlModule;
class GyroscopeSensor;
class RadioReceiverModule;
class RatesManager;

class FlightControllerModule : public Module {
public:
    GyroscopeSensor* Gyroscope = nullptr;
    AccelerometerSensor* Accelerometer = nullptr;
    ElectronicSpeedControlModule* RearRight = nullptr;
    ElectronicSpeedControlModule* FrontRight = nullptr;
    ElectronicSpeedControlModule* RearLeft = nullptr;
    ElectronicSpeedControlModule* FrontLeft = nullptr;
    float MaxTargetRoll = 0;
    float MaxTargetPitch = 0;
    float MaxTargetYaw = 0;
    float MaxTargerThrottle = 0;
    // Roll and pitch targets: deg/s in Acro; degrees of attitude in Angle, and in Horizon up to a stick of
    // 495, where that axis turns into a deg/s target.
    float TargetRoll = 0;
    float TargetPitch = 0;
    // deg/s in every mode.
    float TargetYaw = 0;
    // The throttle curve's output, 1000 (idle) .. 2000.
    float TargetThrottle = 0;
    // Motor commands, 1000 .. 2000 (2200 with the Acro boost); a speed controller gets command / 1000 - 1.
    float MixerOutputRearRight = 0;
    float MixerOutputFrontRight = 0;
    float MixerOutputRearLeft = 0;
    float MixerOutputFrontLeft = 0;

    virtual void CalculateRates(float /*deltaTime*/, RadioReceiverModule* /*radioReceiver*/) {}
    virtual void CalculatePIDs(float /*deltaTime*/) {}
    virtual void MixerRefresh(float /*deltaTime*/) {}
    // Forgets what the loops learnt from the motion before: a drone put down at a new pose starts from rest.
    virtual void ResetControllers() {}
};

class RDFlightController : public FlightControllerModule {
public:
    // The Acro boost: a roll or pitch output above pidOutputAcro with the throttle target at or below
    // pidOutputThrottleCutout (on the 1000..2000 scale; not the arming limit, though equal to it), at above
    // ACRO_BOOST_MIN_SPEED km/h.
    static inline float pidOutputAcro = 0.5f;
    static inline float pidOutputThrottleCutout = 1100.0f;
    static constexpr float ACRO_BOOST_MIN_SPEED = 2.0f;

    PIDController _roll;
    PIDController _pitch;
    PIDController _yaw;
    // The last step's highest and lowest mixed command, and the last shifts the cap and the floor made (all
    // on the 1000..2000 scale).
    float maxMotor = 0;
    float minMotor = 0;
    float maxDifference = 0;
    float minDifference = 0;
    // Outside Acro the loop outputs are divided by max(PIDMultiplier x (throttle - 1000) / 1000, 1).
    float PIDMultiplier = 4;

    // Acro gives 200 more to every motor while a low-throttle flip or roll is under way.
    static bool AcroBoostApplies(float rollOutput, float pitchOutput, float throttle, float speedKmh);

    void OnAwake() override;
    void OnStart() override { FlightControllerModule::OnStart(); }
    void CalculateRates(float deltaTime, RadioReceiverModule* radioReceiver) override;
    void CalculatePIDs(float deltaTime) override;
    void MixerRefresh(float deltaTime) override;
    void ResetControllers() override;

private:
    RadioReceiverModule* _receiver = nullptr;
    Ref<RatesManager> _rates;
};

}  // namespace nimbrel
