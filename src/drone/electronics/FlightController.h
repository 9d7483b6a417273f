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
    float TargetRoll = 0;
    float TargetPitch = 0;
    float TargetYaw = 0;
    float TargetThrottle = 0;
    float MixerOutputRearRight = 0;
    float MixerOutputFrontRight = 0;
    float MixerOutputRearLeft = 0;
    float MixerOutputFrontLeft = 0;

    virtual void CalculateRates(float /*deltaTime*/, RadioReceiverModule* /*radioReceiver*/) {}
    virtual void CalculatePIDs(float /*deltaTime*/) {}
    virtual void MixerRefresh(float /*deltaTime*/) {}
};

class RDFlightController : public FlightControllerModule {
public:
    static inline float pidOutputAcro = 0.5f;
    static inline float pidOutputThrottleCutout = 1100.0f;

    PIDController _roll;
    PIDController _pitch;
    PIDController _yaw;
    float maxMotor = 0;
    float minMotor = 0;
    float maxDifference = 0;
    float minDifference = 0;
    float PIDMultiplier = 4;

    // Acro gives 200 more to every motor while a low-throttle flip or roll is under way.
    static bool AcroBoostApplies(float rollOutput, float pitchOutput, float throttle, float speedKmh);

    void OnAwake() override;
    void OnStart() override { FlightControllerModule::OnStart(); }
    void CalculateRates(float deltaTime, RadioReceiverModule* radioReceiver) override;
    void CalculatePIDs(float deltaTime) override;
    void MixerRefresh(float deltaTime) override;

private:
    RadioReceiverModule* _receiver = nullptr;
    Ref<RatesManager> _rates;
};

}  // namespace nimbrel
