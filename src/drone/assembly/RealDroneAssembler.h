#pragma once
// Builds the flyable drone from part templates each time the drone template is instantiated: reads which
// assembly to build, mounts the parts on the frame's anchors, adds the rigid body, the flight model and the
// high-speed guard, and runs the staged start of all parts across two frames before announcing the finished
// drone.
#include <array>
#include <string>
#include <vector>

#include "drone/profiles/QuadProfile.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Module;
class RealDronePhysic;
class HighSpeedCollision;
class Rigidbody;
class Transform;

class RealDroneAssembler : public Component {
public:
    using RDAssemblerAction = Event<RealDronePhysic*>;
    static inline RDAssemblerAction OnAssembleFinished;

    // Template names per part kind, set by the drone template.
    std::vector<std::string> FrameTemplates;
    std::vector<std::string> MotorTemplates;
    std::vector<std::string> EscTemplates;
    std::vector<std::string> CameraTemplates;
    std::vector<std::string> AntenaTemplates;
    std::vector<std::string> BatteryTemplates;
    std::vector<std::string> ExtraCameraTemplates;
    std::vector<std::string> ReceiverTemplates;
    std::vector<std::string> FlightControllerTemplates;
    std::vector<std::string> GyroscopeTemplates;
    std::vector<std::string> AccelerometerTemplates;

    nimbrel::QuadProfile QuadProfile;

    void SetConsoleWrite(bool on) { _consoleWrite = on; }

    void Awake() override;

    bool LoadProfile();
    void Assemble();
    void Dissassemble();

    const std::vector<Module*>& Modules() const { return _modules; }
    // False when the files or part names did not allow a complete drone; it then stays inert.
    bool AssemblyFailed() const { return _failed; }

    Rigidbody* GetRigidbody() const { return _rigidbody; }
    RealDronePhysic* GetDrone() const { return _drone; }
    HighSpeedCollision* GetHighSpeedCollision() const { return _highSpeedCollision; }
    Transform* Frame() const { return _frame; }
    const std::vector<Transform*>& Motors() const { return _motors; }
    const std::vector<Transform*>& Escs() const { return _escs; }
    Transform* Camera() const { return _camera; }
    Transform* Antena() const { return _antena; }
    Transform* Battery() const { return _battery; }
    Transform* ExtraCamera() const { return _extraCamera; }
    Transform* Receiver() const { return _receiver; }
    Transform* FlightController() const { return _flightController; }
    Transform* Gyroscope() const { return _gyroscope; }
    Transform* Accelerometer() const { return _accelerometer; }
    Transform* CenterOfMass() const { return _centerOfMass; }
    Transform* Wind() const { return _wind; }

private:
    Routine StagedStart();
    Routine Rebuild();
    bool ResolveTemplates();
    bool BuildModuleList();
    void Fail(const std::string& message);

    bool _consoleWrite = false;
    Rigidbody* _rigidbody = nullptr;
    RealDronePhysic* _drone = nullptr;
    HighSpeedCollision* _highSpeedCollision = nullptr;
    std::vector<Module*> _modules;
    Transform* _frame = nullptr;
    std::vector<Transform*> _motors;
    std::vector<Transform*> _escs;
    Transform* _camera = nullptr;
    Transform* _antena = nullptr;
    Transform* _battery = nullptr;
    Transform* _extraCamera = nullptr;
    Transform* _receiver = nullptr;
    Transform* _flightController = nullptr;
    Transform* _gyroscope = nullptr;
    Transform* _accelerometer = nullptr;
    Transform* _centerOfMass = nullptr;
    Transform* _wind = nullptr;
    bool _profileLoaded = false;
    bool _failed = false;
    RoutineHandle _staged;
};

}  // namespace nimbrel
