/*
 * One control step runs in three calls that must keep their order. CalculateRates turns the sticks
 * into targets, CalculatePIDs compares those with the sensors, and MixerRefresh turns the
 * controller outputs and the throttle into four speed controller commands. The calls hand over
 * through members: the Target values, then the Output of _roll, _pitch and _yaw. The flight mode
 * is read from the physics profile in each call, and the arming state decides whether the
 * controllers are stepped and the motors driven.
 */
#include "drone/electronics/FlightController.h"

#include <cmath>

#include "drone/RatesManager.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/electronics/Mixer.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/QuadMotors.h"
#include "drone/electronics/Receiver.h"
#include "drone/electronics/Sensors.h"
#include "drone/electronics/SpeedController.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

namespace {

// Horizon hands an axis to the rate loop past this stick offset.
constexpr float HORIZON_FULL_STICK = 495.0f;
constexpr float STICK_HALF_TRAVEL = 500.0f;
// Throttle and motor commands run from 1000 (idle) over a span of 1000; a speed controller takes the part of
// the span a command reaches.
constexpr float THROTTLE_IDLE = 1000.0f;
constexpr float THROTTLE_SPAN = 1000.0f;

}  // namespace

bool RDFlightController::AcroBoostApplies(float rollOutput, float pitchOutput, float throttle,
                                          float speedKmh) {
    // Either axis is enough, in either direction, since the sizes are compared. A throttle exactly
    // at the cutout still passes, while a speed exactly at the minimum does not.
    return (std::fabs(rollOutput) > pidOutputAcro || std::fabs(pitchOutput) > pidOutputAcro) &&
           throttle <= pidOutputThrottleCutout && speedKmh > ACRO_BOOST_MIN_SPEED;
}

void RDFlightController::OnAwake() {
    _roll = PIDController();
    _pitch = PIDController();
    _yaw = PIDController();
    // The parts are found through the assembler, so they must already be mounted on it when this
    // runs.
    if (!Drone || !Drone->Assembler()) return;
    RealDroneAssembler* assembler = Drone->Assembler();
    Gyroscope = Module::OnPart<GyroscopeSensor>(assembler->Gyroscope());
    Accelerometer = Module::OnPart<AccelerometerSensor>(assembler->Accelerometer());
    _receiver = Module::OnPart<RadioReceiverModule>(assembler->Receiver());
    // Pointers to the members, so the loop fills them in place. The assembler's lists must keep
    // this order, rear right, front right, rear left, front left, or a command would reach the
    // wrong corner.
    ElectronicSpeedControlModule** escs[] = {&RearRight, &FrontRight, &RearLeft, &FrontLeft};
    const auto& escParts = assembler->Escs();
    const auto& motorParts = assembler->Motors();
    // Entries beyond MOTOR_COUNT are ignored. A shorter list leaves the remaining members unset by
    // this loop, which the check below catches when they are null.
    for (size_t i = 0; i < MOTOR_COUNT && i < escParts.size(); ++i) {
        *escs[i] = Module::OnPart<ElectronicSpeedControlModule>(escParts[i]);
        if (*escs[i] && i < motorParts.size()) (*escs[i])->Motor = Module::OnPart<MotorModule>(motorParts[i]);
    }
    if (!Gyroscope || !Accelerometer || !_receiver || !RearRight || !FrontRight || !RearLeft || !FrontLeft) {
        Log::Error("RDFlightController :: OnAwake :: the drone lacks a sensor, receiver or speed controller");
        MarkFailed();
    }
}

void RDFlightController::CalculateRates(float /*deltaTime*/, RadioReceiverModule* receiver) {
    if (ConsoleWrite) Log::Info("FC :: CalculateRates()");
    // A receiver passed in replaces the one found in OnAwake; null keeps the current one.
    if (receiver) _receiver = receiver;
    if (!_rates) _rates = RatesManager::Instance();
    const RatesManager* rates = _rates.Get();
    const DroneSettingsProfile* profile = Drone ? Drone->PhysicsProfile() : nullptr;
    // This return and the ones below leave all targets at the values of the last completed step.
    if (!rates || !profile || !_receiver) return;
    // No curves exist until the settings are verified: until then the drone cannot fly.
    const AnimationCurve* rollCurve = rates->RollCurve();
    const AnimationCurve* pitchCurve = rates->PitchCurve();
    const AnimationCurve* yawCurve = rates->YawCurve();
    const AnimationCurve* throttleCurve = rates->ThrottleCurve();
    if (!rollCurve || !pitchCurve || !yawCurve || !throttleCurve) return;
    const float angle = profile->AngleModeAngle;
    const float roll = _receiver->Roll;
    const float pitch = _receiver->Pitch;
    switch (profile->FlightMode) {
        case DroneFlightMode::ACRO:
            // In this mode the target is a turn rate, later compared with the gyroscope.
            TargetRoll = rollCurve->Evaluate(roll);
            TargetPitch = pitchCurve->Evaluate(pitch);
            break;
        case DroneFlightMode::ANGLE:
            // Here the target is a lean angle in proportion to the stick: an offset of 250 with an
            // AngleModeAngle of 60 gives 250 / 500 * 60 = 30.
            TargetRoll = roll / STICK_HALF_TRAVEL * angle;
            TargetPitch = pitch / STICK_HALF_TRAVEL * angle;
            break;
        case DroneFlightMode::HORIZON:
            // Each axis chooses for itself. An offset of 495 still gives an angle, one of 496
            // takes the rate curve, so the meaning of the target changes with the stick.
            TargetRoll = std::fabs(roll) > HORIZON_FULL_STICK ? rollCurve->Evaluate(roll)
                                                              : roll / STICK_HALF_TRAVEL * angle;
            TargetPitch = std::fabs(pitch) > HORIZON_FULL_STICK ? pitchCurve->Evaluate(pitch)
                                                                : pitch / STICK_HALF_TRAVEL * angle;
            break;
        default:
            return;
    }
    // Yaw has no angle to hold, so in all three modes its target is a rate from the curve.
    TargetYaw = yawCurve->Evaluate(_receiver->Yaw);
    TargetThrottle = throttleCurve->Evaluate(_receiver->Throttle);
}

void RDFlightController::CalculatePIDs(float deltaTime) {
    if (ConsoleWrite) Log::Info("FC :: CalculatePIDs()");
    const DroneSettingsProfile* profile = Drone ? Drone->PhysicsProfile() : nullptr;
    const PIDSettingsProfile* pids = Drone ? Drone->PidProfile() : nullptr;
    // While disarmed the controllers are not stepped. Past this line the sensors are read without
    // a check, so a controller whose OnAwake marked it failed must not get here.
    if (!profile || !pids || !_receiver || !_receiver->IsArmed()) return;

    // Roll is the turn about z with its sign reversed: a z velocity of 20 reads as a roll rate of
    // -20. Pitch and yaw keep the sensor's sign.
    const float rollRate = -Gyroscope->Velocity.z;
    const float pitchRate = Gyroscope->Velocity.x;
    const float yawRate = Gyroscope->Velocity.y;
    const float rollAngle = Accelerometer->roll;
    const float pitchAngle = Accelerometer->pitch;
    switch (profile->FlightMode) {
        case DroneFlightMode::ACRO:
            _roll.Refresh(deltaTime, TargetRoll, rollRate, pids->Acro.Roll);
            _pitch.Refresh(deltaTime, TargetPitch, pitchRate, pids->Acro.Pitch);
            _yaw.Refresh(deltaTime, TargetYaw, yawRate, pids->Acro.Yaw);
            break;
        case DroneFlightMode::ANGLE:
            // Roll and pitch compare angle with angle, from the accelerometer part, while yaw
            // stays on the gyroscope rate. Mixing the two kinds of target and reading would give a
            // meaningless error.
            _roll.RefreshAngleMode(deltaTime, TargetRoll, rollAngle, pids->Angle.Roll);
            _pitch.RefreshAngleMode(deltaTime, TargetPitch, pitchAngle, pids->Angle.Pitch);
            _yaw.Refresh(deltaTime, TargetYaw, yawRate, pids->Angle.Yaw);
            break;
        case DroneFlightMode::HORIZON: {
            const float limit = profile->AngleModeAngle;
            if (std::fabs(_receiver->Roll) > HORIZON_FULL_STICK) {
                _roll.Refresh(deltaTime, TargetRoll, rollRate, pids->Acro.Roll);
            } else if (std::fabs(_receiver->Pitch) > HORIZON_FULL_STICK) {
                _pitch.Refresh(deltaTime, TargetPitch, pitchRate, pids->Acro.Pitch);
            } else if ((std::fabs(rollAngle) < limit && std::fabs(pitchAngle) < limit) ||
                       Accelerometer->Acceleration().y < 0.0f) {
                _roll.RefreshAngleMode(deltaTime, TargetRoll, rollAngle, pids->Horizon.Roll);
                _pitch.RefreshAngleMode(deltaTime, TargetPitch, pitchAngle, pids->Horizon.Pitch);
                _yaw.Refresh(deltaTime, TargetYaw, yawRate, pids->Horizon.Yaw);
            }
            break;
        }
        default:
            break;
    }
}

void RDFlightController::MixerRefresh(float deltaTime) {
    if (ConsoleWrite) Log::Info("FC :: MixerRefresh()");
    // Indexed together with mix.Outputs below, so the order has to match REAR_RIGHT, FRONT_RIGHT,
    // REAR_LEFT and FRONT_LEFT.
    ElectronicSpeedControlModule* escs[] = {RearRight, FrontRight, RearLeft, FrontLeft};
    // Tested before the profile, so a disarmed drone commands zero to its motors even when no
    // profile is there.
    if (!_receiver || !_receiver->IsArmed()) {
        for (ElectronicSpeedControlModule* esc : escs)
            if (esc) esc->OnRefresh(deltaTime, 0.0f);
        return;
    }
    const DroneSettingsProfile* profile = Drone ? Drone->PhysicsProfile() : nullptr;
    if (!profile) return;
    const float throttle = TargetThrottle;
    const bool acro = profile->FlightMode == DroneFlightMode::ACRO;
    // The floor of 1 means the outputs are only ever reduced. With a PIDMultiplier of 3, a
    // throttle of 1500 gives k = 3 * 500 / 1000 = 1.5, while 1200 gives 0.6, raised to 1.
    if (!acro) {
        // Self-levelling gains are meant for a hovering drone; more throttle means more authority per unit.
        const float k = std::fmax(PIDMultiplier * (throttle - THROTTLE_IDLE) / THROTTLE_SPAN, 1.0f);
        _roll.Output /= k;
        _pitch.Output /= k;
        _yaw.Output /= k;
    }
    const float speed = Drone ? Drone->Speed() : 0.0f;
    const bool boost = acro && AcroBoostApplies(_roll.Output, _pitch.Output, throttle, speed);
    const MixerResult mix =
        MixQuadX(throttle, _roll.Output, _pitch.Output, _yaw.Output, profile->MinimalFcSignal, boost);
    maxMotor = mix.MaxMotor;
    minMotor = mix.MinMotor;
    // Only a positive difference is stored, so both members keep the last positive value through
    // steps that report none.
    if (mix.MinDifference > 0.0f) minDifference = mix.MinDifference;
    if (mix.MaxDifference > 0.0f) maxDifference = mix.MaxDifference;
    MixerOutputRearRight = mix.Outputs[REAR_RIGHT];
    MixerOutputFrontRight = mix.Outputs[FRONT_RIGHT];
    MixerOutputRearLeft = mix.Outputs[REAR_LEFT];
    MixerOutputFrontLeft = mix.Outputs[FRONT_LEFT];
    // Converts from the mixer's scale to the share a speed controller takes: 1000 becomes 0, 1500
    // becomes 0.5 and 2000 becomes 1.
    for (int i = 0; i < MOTOR_COUNT; ++i)
        if (escs[i])
            escs[i]->OnRefresh(deltaTime, mix.Outputs[static_cast<size_t>(i)] / THROTTLE_SPAN - 1.0f);
}

void RDFlightController::ResetControllers() {
    // Replacing the whole objects drops the last Output along with anything else they carry
    // between steps. The gains are passed in on every step, so they need no setting up again.
    _roll = PIDController{};
    _pitch = PIDController{};
    _yaw = PIDController{};
}

}  // namespace nimbrel
