#pragma once
// The drone's flight model and facade. Once the parts are assembled it runs, every physics step: speed,
// sensor disturbances, sensors, flight controller, battery, ground effect, thrust, yaw torque, drag, gravity,
// lift and the airflow on the propellers. It freezes the drone while the game is paused.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "drone/electronics/QuadMotors.h"
#include "drone/physics/DroneLayerNames.h"
#include "drone/profiles/DroneSettingsProfile.h"
#include "drone/profiles/PIDSettings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class AccelerometerSensor;
class BatteryModule;
class CameraModule;
class FlightControllerModule;
class FrameModule;
class GyroscopeSensor;
class Module;
class MotorModule;
class RadioReceiverModule;
class RealDroneAssembler;
class Rigidbody;
class WindPhysic;

class SpawnDroneManager;

class RealDronePhysic : public Component {
public:
    static constexpr const char* LayerName_DroneBody = DroneLayerNames::DRONE_BODY;
    // 5000 degrees per second.
    static constexpr float MAX_ANGULAR_VELOCITY = 87.266464f;
    static constexpr float GRAVITY_MULTIPLIER = 1.4f;

    bool Assembled = false;

    // Staged start, called by the assembler.
    void OnAwake();
    void OnStart();
    void UpdateDroneMass();

    bool LoadPhysicsProfile(std::string profileName);
    bool LoadPidProfile(const std::string& pidProfileName);
    bool LoadPropDataProfile();
    void ChangeFlightMode(DroneFlightMode flightMode);

    void OnSettingsApplied();
    void OnGamePaused();
    void OnGameUnpaused();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // False when a profile file could not be read; the drone then never becomes Assembled.
    bool IsUsable() const { return !_failed; }

    const DroneSettingsProfile* PhysicsProfile() const { return _physicsProfile.get(); }
    DroneSettingsProfile* MutablePhysicsProfile() { return _physicsProfile.get(); }
    const PIDSettingsProfile* PidProfile() const { return _pidProfile.get(); }
    const PropDragClass* PropDragProfile() const { return _propDragProfile.get(); }
    Rigidbody* Rb() const { return rb; }
    RealDroneAssembler* Assembler() const { return _assembler; }
    GyroscopeSensor* GetGyroscopeSensor() const { return _gyroscopeSensor; }
    AccelerometerSensor* GetAccelerometerSensor() const { return _accelerometerSensor; }
    FlightControllerModule* FlightController() const { return _flightController; }
    CameraModule* Camera() const { return _camera; }
    WindPhysic* GetWindPhysic() const { return _windPhysic; }
    BatteryModule* Battery() const { return _battery; }
    FrameModule* Frame() const { return _frame; }
    RadioReceiverModule* JoystickReceiver() const { return _joystickReceiver; }
    MotorModule* MMRearRight() const { return _rearRightMotor; }
    MotorModule* MMFrontRight() const { return _frontRightMotor; }
    MotorModule* MMRearLeft() const { return _rearLeftMotor; }
    MotorModule* MMFrontLeft() const { return _frontLeftMotor; }

    // The rigid body's velocity in the drone's own axes, and in world axes.
    Vector3 Velocity() const;
    Vector3 GlobalVelocity() const;
    // km/h, measured from positions.
    float Speed() const { return _speed; }
    std::vector<Module*> Modules() const;
    bool DamagedMotorOrProp() const;

    // The ground-effect factor of the last step (1 with no ground in reach).
    float GroundEffectFactor() const { return _groundEffectFactor; }
    float AirGripCalculated() const { return _airGripCalculated; }
    // The push along the drone's down axis that lingers after a throttle cut (newtons).
    float AirflowOnPropsForce() const { return _finalAirflowOnPropsForce; }
    const std::array<float, MOTOR_COUNT>& GroundEffectDistance() const { return _groundEffectDistance; }

private:
    void Subscribe(bool subscribe);
    // Found once at start, so the step does not search the scenes for it.
    Ref<SpawnDroneManager> _spawnDroneManager;
    float GroundEffect();
    void AirflowOnProps(float deltaTime, float meanRpm, Vector3 up);

    RealDroneAssembler* _assembler = nullptr;
    std::unique_ptr<PIDSettingsProfile> _pidProfile;
    std::unique_ptr<DroneSettingsProfile> _physicsProfile;
    std::unique_ptr<PropDragClass> _propDragProfile;
    bool _useExtraPropDrag = true;
    float _calculatedExtraDrag = 0;
    Transform* _com = nullptr;
    WindPhysic* _windPhysic = nullptr;
    GyroscopeSensor* _gyroscopeSensor = nullptr;
    AccelerometerSensor* _accelerometerSensor = nullptr;
    RadioReceiverModule* _joystickReceiver = nullptr;
    FlightControllerModule* _flightController = nullptr;
    CameraModule* _camera = nullptr;
    BatteryModule* _battery = nullptr;
    MotorModule* _rearRightMotor = nullptr;
    MotorModule* _frontRightMotor = nullptr;
    MotorModule* _rearLeftMotor = nullptr;
    MotorModule* _frontLeftMotor = nullptr;
    std::array<MotorModule*, MOTOR_COUNT> _motors{};
    // Motor mounts in the drone's own space, and in world space for the current step.
    std::array<Vector3, MOTOR_COUNT> _motorLocalPosition{};
    std::array<Vector3, MOTOR_COUNT> _motorLocalUp{};
    std::array<Vector3, MOTOR_COUNT> _motorPosition{};
    std::array<Vector3, MOTOR_COUNT> _motorUp{};
    FrameModule* _frame = nullptr;
    float _speed = 0;
    std::array<float, MOTOR_COUNT> _groundEffectDistance{};
    std::array<float, MOTOR_COUNT> _groundEffectDistanceNormalized{};
    std::array<float, MOTOR_COUNT> _groundEffectDistanceFinalValue{};
    std::array<float, MOTOR_COUNT> _groundEffectDotProduct{};
    int _layerMaskGroundEffectIgnoreDroneBody = 0;
    int _layerMaskGroundEffectIgnore = 0;
    std::array<RaycastHit, MOTOR_COUNT> _groundEffectData{};
    float _groundEffectFactor = 1;
    Rigidbody* rb = nullptr;
    Vector3 _currentFrame_position;
    Vector3 _previousFrame_position;
    float _angleVelocityUp_propWash = 0;
    float _airGripCalculated = 1;
    float _angleVelocityUp_airGrip = 0;
    float _finalAirflowOnPropsForce = 0;
    Vector3 _airFlowQuadThrottleDownOriginalPositionDown;
    Vector3 _pauseStoreVelocity;
    Vector3 _pauseStoreAngularVelocity;
    bool _paused = false;
    bool _failed = false;
};

}  // namespace nimbrel
