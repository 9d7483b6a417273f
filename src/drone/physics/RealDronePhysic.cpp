/*
 * Runs the flight model of an assembled drone on one rigid body. OnAwake gathers the parts and
 * loads the three profiles, OnStart fixes the motor poses and the body's constants, Update takes
 * in the sticks once a frame, and each FixedUpdate goes from measured motion through sensors and
 * flight controller to motor thrust and torque, then adds drag, lift and airflow. Its later stages
 * share the motor poses and the speed computed at its start. Update and FixedUpdate use the
 * required parts without a null check, so Assembled may only become true after an OnAwake that did
 * not fail.
 */
#include "drone/physics/RealDronePhysic.h"

#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "drone/FlightDataDisplay.h"
#include "drone/SpawnDroneManager.h"
#include "drone/assembly/FrameModule.h"
#include "drone/assembly/Module.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/camera/CameraModule.h"
#include "drone/electronics/Battery.h"
#include "drone/electronics/FlightController.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/QuadMotors.h"
#include "drone/electronics/Receiver.h"
#include "drone/electronics/Sensors.h"
#include "drone/electronics/SimpleParts.h"
#include "drone/physics/WindPhysic.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/core/Format.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

namespace {

constexpr const char* WHO = "RealDronePhysic";
constexpr float ANGULAR_DRAG = 0.05f;
constexpr float YAW_TORQUE_MULTIPLIER = 10.0f;
// Receiver throttle at or below which the propellers count as cut and their airflow starts to fade. It only
// happens to equal the arming limit of the stick pipeline and the Acro boost's throttle ceiling.
constexpr float AIRFLOW_THROTTLE_CUT = 1100.0f;

}  // namespace

void RealDronePhysic::OnAwake() {
    _assembler = GetComponent<RealDroneAssembler>();
    rb = GetComponent<Rigidbody>();
    if (!_assembler || !rb) {
        Log::Error(Str(WHO, " :: OnAwake :: no assembler or rigid body on the drone"));
        _failed = true;
        return;
    }
    _frame = Module::OnPart<FrameModule>(_assembler->Frame());
    _gyroscopeSensor = Module::OnPart<GyroscopeSensor>(_assembler->Gyroscope());
    _accelerometerSensor = Module::OnPart<AccelerometerSensor>(_assembler->Accelerometer());
    _joystickReceiver = Module::OnPart<RadioReceiverModule>(_assembler->Receiver());
    _flightController = Module::OnPart<FlightControllerModule>(_assembler->FlightController());
    _camera = _assembler->Camera()
                  ? _assembler->Camera()->GetGameObject()->GetComponentInChildren<CameraModule>(true)
                  : nullptr;
    _battery = Module::OnPart<BatteryModule>(_assembler->Battery());
    _com = _assembler->CenterOfMass();
    _windPhysic =
        _assembler->Wind() ? _assembler->Wind()->GetGameObject()->GetComponent<WindPhysic>() : nullptr;
    const auto& motors = _assembler->Motors();
    for (size_t i = 0; i < _motors.size(); ++i)
        _motors[i] = i < motors.size() ? Module::OnPart<MotorModule>(motors[i]) : nullptr;
    _rearRightMotor = _motors[REAR_RIGHT];
    _frontRightMotor = _motors[FRONT_RIGHT];
    _rearLeftMotor = _motors[REAR_LEFT];
    _frontLeftMotor = _motors[FRONT_LEFT];
    _layerMaskGroundEffectIgnoreDroneBody = LayerMask::GetMask(LayerName_DroneBody);
    // The drone's own lift plate lies under every motor; it is not ground.
    _layerMaskGroundEffectIgnore =
        _layerMaskGroundEffectIgnoreDroneBody | LayerMask::GetMask(WindPhysic::LAYER_WIND_OBJECT);
    rb->SetMaxAngularVelocity(MAX_ANGULAR_VELOCITY);

    bool complete = _frame && _gyroscopeSensor && _accelerometerSensor && _joystickReceiver &&
                    _flightController && _battery && _com && _windPhysic;
    for (MotorModule* motor : _motors) complete = complete && motor;
    if (!complete) {
        Log::Error(Str(WHO, " :: OnAwake :: the drone lacks a part the flight model needs"));
        _failed = true;
        return;
    }
    const QuadProfile& quad = _assembler->QuadProfile;
    if (!LoadPhysicsProfile(quad.PhysicsProfileName) || !LoadPidProfile(quad.PidProfileName) ||
        !LoadPropDataProfile())
        _failed = true;
}

bool RealDronePhysic::LoadPhysicsProfile(std::string profileName) {
    if (profileName.find(".json") == std::string::npos) profileName += ".json";
    DroneSettingsProfileJSON record;
    if (!LoadRecordFile(Str(WHO, " :: LoadPhysicsProfile"), "Physics profile",
                        NimbrelPaths::GetPhysicsProfileDataFilePath(profileName), record))
        return false;
    // The old profile is replaced only after a successful read; where a settings manager exists,
    // its flight mode then overrides the one in the new profile.
    _physicsProfile = std::make_unique<DroneSettingsProfile>();
    _physicsProfile->CopyFromOriginal(record);
    if (SettingsManager* settings = SettingsManager::Instance())
        _physicsProfile->FlightMode = static_cast<DroneFlightMode>(settings->DroneSettings().FlightMode);
    return true;
}

bool RealDronePhysic::LoadPidProfile(const std::string& pidProfileName) {
    const std::string path = NimbrelPaths::GetPIDProfileDataFilePath(pidProfileName);
    PIDSettingsJSON record;
    if (path.empty() || !PIDSettingsJSON::ReadFile(path, record)) {
        Log::Error(Str(WHO, " :: LoadPidProfile :: PID profile '", pidProfileName, "' could not be read"));
        return false;
    }
    _pidProfile = std::make_unique<PIDSettingsProfile>();
    _pidProfile->CopyFromOriginal(record);
    return true;
}

bool RealDronePhysic::LoadPropDataProfile() {
    auto propDrag = std::make_unique<PropDragClass>();
    if (!LoadRecordFile(Str(WHO, " :: LoadPropDataProfile"), "Prop data",
                        NimbrelPaths::GetPropDataFilePath(_assembler->QuadProfile.PropDataName), *propDrag))
        return false;
    _propDragProfile = std::move(propDrag);
    return true;
}

void RealDronePhysic::OnStart() {
    _spawnDroneManager = SpawnDroneManager::Instance();
    // OnAwake loads the physics profile only after its part check has passed, so a profile here
    // also means that the four motor pointers used below are set.
    if (!rb || !_physicsProfile) return;
    // The parts are rigidly mounted: their pose in the drone's own space is fixed from here on, so each step
    // finds a motor's world pose from the drone's pose alone instead of walking the part hierarchy.
    Transform* self = GetTransform();
    for (size_t i = 0; i < _motors.size(); ++i) {
        Transform* t = _motors[i]->GetTransform();
        _motorLocalPosition[i] = self->InverseTransformPoint(t->Position());
        _motorLocalUp[i] = self->InverseTransformDirection(t->Up());
    }
    rb->SetDrag(0.0f);
    rb->SetAngularDrag(ANGULAR_DRAG);
    if (_com) rb->SetCenterOfMass(_com->LocalPosition());
    Physics::SetGravity({0.0f, -_physicsProfile->Gravity, 0.0f});
}

void RealDronePhysic::UpdateDroneMass() {
    if (!rb || !_assembler) return;
    float grams = 0;
    for (Module* module : _assembler->Modules()) grams += module->Weight;
    // Parts weighing 250, 180 and 70 g give 0.5 kg; a positive profile weight, say 650, replaces
    // the sum with 0.65 kg.
    float mass = grams / 1000.0f;
    if (_physicsProfile && _physicsProfile->Weight > 0) mass = _physicsProfile->Weight / 1000.0f;
    rb->SetMass(mass);
    // The drone's rotational inertia is that of a box the size of its frame carrying the whole mass.
    if (_frame) rb->SetInertiaBoxSize({_frame->Width, _frame->Height, _frame->Length});
}

// The receiver's flight-mode event and OnSettingsApplied write the same field, so the latest of
// the three decides the mode.
void RealDronePhysic::ChangeFlightMode(DroneFlightMode flightMode) {
    if (_physicsProfile) _physicsProfile->FlightMode = flightMode;
}

void RealDronePhysic::OnSettingsApplied() {
    SettingsManager* settings = SettingsManager::Instance();
    if (_physicsProfile && settings)
        _physicsProfile->FlightMode = static_cast<DroneFlightMode>(settings->DroneSettings().FlightMode);
}

void RealDronePhysic::OnGamePaused() {
    _paused = true;
    if (!rb) return;
    // The velocities are read before the body turns kinematic, and OnGameUnpaused writes them back
    // only once it is dynamic again, so the flight resumes with the motion it had.
    _pauseStoreVelocity = rb->Velocity();
    _pauseStoreAngularVelocity = rb->AngularVelocity();
    rb->SetIsKinematic(true);
}

void RealDronePhysic::OnGameUnpaused() {
    _paused = false;
    if (!rb) return;
    rb->SetIsKinematic(false);
    rb->SetVelocity(_pauseStoreVelocity);
    rb->SetAngularVelocity(_pauseStoreAngularVelocity);
}

void RealDronePhysic::OnEnable() {
    Subscribe(true);
}

void RealDronePhysic::OnDisable() {
    Subscribe(false);
}

void RealDronePhysic::Subscribe(bool subscribe) {
    SettingsManager::OnSettingsApplied.Hook(this, &RealDronePhysic::OnSettingsApplied, subscribe);
    ApplicationManager::OnGamePaused.Hook(this, &RealDronePhysic::OnGamePaused, subscribe);
    ApplicationManager::OnGameUnaused.Hook(this, &RealDronePhysic::OnGameUnpaused, subscribe);
}

Vector3 RealDronePhysic::Velocity() const {
    return rb ? GetTransform()->InverseTransformDirection(rb->Velocity()) : Vector3::Zero();
}

Vector3 RealDronePhysic::GlobalVelocity() const {
    return rb ? rb->Velocity() : Vector3::Zero();
}

std::vector<Module*> RealDronePhysic::Modules() const {
    return _assembler ? _assembler->Modules() : std::vector<Module*>{};
}

bool RealDronePhysic::DamagedMotorOrProp() const {
    for (MotorModule* motor : _motors)
        if (motor && motor->Damaged) return true;
    return false;
}

void RealDronePhysic::Update() {
    if (!Assembled) return;
    const float dt = Time::DeltaTime();
    _joystickReceiver->OnUpdate(dt);
    if (_camera) _camera->OnUpdate(dt);
    _battery->OnUpdate(dt);
}

void RealDronePhysic::LateUpdate() {
    if (!Assembled) return;
    FlightDataDisplay* display = FlightDataDisplay::Current();
    if (!display) return;
    // Stack buffers: these texts change every frame.
    char text[32];
    display->UpdateDroneVelocity({text, FormatNumberTo(text, sizeof text, _speed, "F0")});
    display->UpdateDroneAltitude(
        {text, FormatNumberTo(text, sizeof text, GetTransform()->Position().y, "F0")});
}

void RealDronePhysic::FixedUpdate() {
    // A paused body keeps the angular velocity it will resume with, so the gyroscope would go on reading
    // it and the rate loops would wind up against a motion that is not happening. The whole step waits.
    if (!Assembled || _paused) return;
    const float dt = Time::FixedDeltaTime();
    const DroneSettingsProfile& profile = *_physicsProfile;
    Transform* self = GetTransform();

    const Vector3 p = rb->Position();
    _currentFrame_position = p;
    // Speed comes from the distance covered since the last step, not from the body's velocity: 0.4
    // m in 0.02 s is 20 m/s, or 72 km/h. Prop wash, wind and the display all use this value.
    _speed = (p - _previousFrame_position).Magnitude() / dt * Mathf::MS_TO_KMH;
    _previousFrame_position = p;

    const Vector3 velocity = rb->Velocity();
    const Quaternion rotation = self->Rotation();
    const Vector3 origin = self->Position();
    const Vector3 up = rotation * Vector3::Up();
    for (size_t i = 0; i < _motors.size(); ++i) {
        _motorPosition[i] = origin + rotation * _motorLocalPosition[i];
        _motorUp[i] = rotation * _motorLocalUp[i];
    }
    const float throttle = _joystickReceiver->Throttle;

    // Prop wash acts when the motion points far enough away from the drone's up axis, as in a
    // level descent, with the throttle above the minimal signal. At throttle 1500, strength 0.1
    // and 40 km/h the noise is 0.5 x 0.1 x 40 = 2 deg/s. Otherwise the zero clears the last step's
    // noise.
    float noise = 0;
    if (profile.PropWashStrength > 0) {
        _angleVelocityUp_propWash = Vector3::Angle(velocity, up);
        if (_angleVelocityUp_propWash > profile.PropWashTresholdDifference &&
            throttle > static_cast<float>(profile.MinimalFcSignal))
            noise = (throttle / 1000.0f - 1.0f) * profile.PropWashStrength * _speed;
    }
    _gyroscopeSensor->NoisePercentage = noise;

    _angleVelocityUp_airGrip = Vector3::Angle(velocity, up);
    // The grip grows with the angle between motion and the up axis: with AirGrip 0.4, climbing
    // straight along it gives 1, sideways flight 1.2 and a level drop 1.4. It scales the thrust of
    // every motor below.
    _airGripCalculated = 1.0f + profile.AirGrip * Mathf::Clamp01(_angleVelocityUp_airGrip / 180.0f);

    _windPhysic->Refresh(_speed);
    // The noise has to be written before this refresh for the reading to include it in the same
    // step, and both sensors have to be read before the flight controller's loops use them.
    _gyroscopeSensor->Refresh(*rb);
    _accelerometerSensor->Refresh(dt, velocity, up, rotation);

    // Targets, then loop outputs, then the motor mix: each call works on the result of the one
    // before, so another order would fly on values a step old.
    _flightController->CalculateRates(dt, _joystickReceiver);
    _flightController->CalculatePIDs(dt);
    _flightController->MixerRefresh(dt);
    _battery->Refresh(dt);

    // One averaged factor scales all four motors alike, so ground under a single corner adds lift
    // without favouring that corner.
    const float g = GroundEffect();
    _groundEffectFactor = g;
    Vector3 yawTorque;
    float rpmSum = 0;
    // Thrust acts at each motor's position, so unequal thrusts roll and pitch the body through
    // their lever arms. The reaction torques are only summed, because a pure torque turns a rigid
    // body the same wherever it is applied.
    for (size_t i = 0; i < _motors.size(); ++i) {
        const MotorModule* motor = _motors[i];
        rb->AddForceAtPosition(_motorUp[i] * (motor->CurrentThrust * g * _airGripCalculated),
                               _motorPosition[i]);
        yawTorque += _motorUp[i] * motor->CurrentTorque;
        rpmSum += motor->CurrentRpm;
    }
    rb->AddTorque(yawTorque * YAW_TORQUE_MULTIPLIER);

    const float meanRpm = rpmSum / MOTOR_COUNT;
    _calculatedExtraDrag = _useExtraPropDrag ? _propDragProfile->AnimCurve.Evaluate(meanRpm) : 0.0f;
    rb->AddForce(-velocity * (_windPhysic->Drag + _calculatedExtraDrag));
    rb->AddForce(Physics::Gravity() * GRAVITY_MULTIPLIER, ForceMode::ACCELERATION);
    rb->AddForce(_windPhysic->LiftEffect(velocity, _motors[REAR_RIGHT]->CurrentRpm,
                                         _motors[FRONT_RIGHT]->CurrentRpm, _motors[REAR_LEFT]->CurrentRpm,
                                         _motors[FRONT_LEFT]->CurrentRpm));
    AirflowOnProps(dt, meanRpm, up);
    if (SpawnDroneManager* spawner = _spawnDroneManager.Get()) spawner->AutoFlip();
}

// Returns a thrust multiplier, 1 when no ground is in reach. The early return also keeps the
// division by reach further down from meeting zero.
float RealDronePhysic::GroundEffect() {
    const DroneSettingsProfile& profile = *_physicsProfile;
    const float reach = profile.GroundEffectDistance;
    if (reach <= 0.0f) return 1.0f;
    const int mask = ~_layerMaskGroundEffectIgnore;
    // Far from the ground, one look at the bounds the four rays could reach spares casting them.
    Vector3 low = _motorPosition[0], high = low;
    for (size_t i = 0; i < _motors.size(); ++i)
        for (const Vector3 end : {_motorPosition[i], _motorPosition[i] - _motorUp[i].Normalized() * reach}) {
            low = Vector3::Min(low, end);
            high = Vector3::Max(high, end);
        }
    const bool groundInReach = Physics::CheckBounds(low, high, mask);
    float sum = 0;
    for (size_t i = 0; i < _motors.size(); ++i) {
        const Vector3 motorUp = _motorUp[i];
        if (groundInReach &&
            Physics::Raycast(_motorPosition[i], -motorUp, _groundEffectData[i], reach, mask)) {
            _groundEffectDistance[i] = _groundEffectData[i].Distance;
            _groundEffectDotProduct[i] = 1.0f + Vector3::Dot(_groundEffectData[i].Normal, motorUp);
        } else {
            // A miss stores the full reach, which normalizes to 0 and gives the neutral factor 1,
            // and it overwrites the values of an earlier hit.
            _groundEffectDistance[i] = reach;
            _groundEffectDotProduct[i] = 1.0f;
        }
        // Level over flat ground the dot term is 2. With a reach of 1, a hit at 0.25 and strength
        // 0.2, the motor gets 0.75 x 2 x 0.2 + 1 = 1.3; if the other three miss, the average is
        // 1.075.
        _groundEffectDistanceNormalized[i] = 1.0f - _groundEffectDistance[i] / reach;
        _groundEffectDistanceFinalValue[i] =
            _groundEffectDistanceNormalized[i] * _groundEffectDotProduct[i] * profile.GroundEffectStrength +
            1.0f;
        sum += _groundEffectDistanceFinalValue[i];
    }
    return sum / MOTOR_COUNT;
}

// While the throttle is up this only records the airflow force; once it is cut, the recorded force
// fades and pushes the drone along its own down axis.
void RealDronePhysic::AirflowOnProps(float deltaTime, float meanRpm, Vector3 up) {
    const DroneSettingsProfile& profile = *_physicsProfile;
    const float a = profile.CurveAirFlowOnProps.Evaluate(meanRpm);
    if (_joystickReceiver->Throttle > AIRFLOW_THROTTLE_CUT) {
        // The curve gives one propeller's airflow force at the mean rpm.
        _finalAirflowOnPropsForce = a * MOTOR_COUNT * profile.AirFlowOnPropsMultiplier;
        // A zero vector marks that no direction is held, so the next throttle cut captures a fresh
        // one.
        _airFlowQuadThrottleDownOriginalPositionDown = Vector3::Zero();
        return;
    }
    if (_airFlowQuadThrottleDownOriginalPositionDown.SqrMagnitude() < 1e-10f)
        _airFlowQuadThrottleDownOriginalPositionDown = -up;
    const float f = _finalAirflowOnPropsForce;
    // AirFlowOnPropsReduceTime works as a rate, so a larger value fades faster: 5 at a 0.02 s step
    // takes off a tenth each step. The clamp stops a long step from overshooting zero and
    // reversing the push.
    _finalAirflowOnPropsForce = f + (0.0f - f) * Mathf::Clamp01(deltaTime * profile.AirFlowOnPropsReduceTime);
    const Vector3 force = up * -_finalAirflowOnPropsForce;
    // The push acts only while the down axis stays within AirFlowAngleIgnore degrees of its
    // direction at the cut: with 30, a tilt of 20 keeps it and 40 drops it. The fading above goes
    // on either way.
    if (Vector3::Angle(force, _airFlowQuadThrottleDownOriginalPositionDown) < profile.AirFlowAngleIgnore)
        rb->AddForce(force);
}

}  // namespace nimbrel
