/*
 * Turns an assembly record on disk into a running drone. Awake calls LoadProfile, which fills
 * QuadProfile, and then Assemble, which checks the template names, creates and mounts the parts,
 * lists their Module components and hands over to the StagedStart coroutine. A failed step sets
 * _failed and ends the sequence, so OnAssembleFinished is not raised for that attempt.
 * Dissassemble destroys what was built and runs Assemble again with the QuadProfile already in
 * memory, without reading the files again. The part pointers and lists are shared by these steps,
 * and Rebuild resets them before the next Assemble.
 */
#include "drone/assembly/RealDroneAssembler.h"

#include <algorithm>

#include "core/NimbrelPaths.h"
#include "drone/assembly/FrameModule.h"
#include "drone/electronics/Motor.h"
#include "drone/physics/HighSpeedCollision.h"
#include "drone/physics/RealDronePhysic.h"
#include "drone/physics/WindPhysic.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/io/FileSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace nimbrel {

namespace {

constexpr const char* WHO = "RealDroneAssembler";

// A name from the data package becomes part of a path: one plain piece, nothing that leaves its folder.
bool IsPlainName(std::string_view name) {
    if (!NimbrelPaths::IsSafeName(name)) return false;
    // The cast keeps bytes of 0x80 and above, as in UTF-8 names, from counting as negative and
    // being refused as control characters.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The first template of the list whose name matches exactly (ordinal, case-sensitive).
const std::string* FindTemplate(const std::vector<std::string>& list, const std::string& name) {
    // The first equal entry decides: if it is listed but Templates::Exists denies it, the result
    // is null and the search stops. The pointer refers into the list.
    for (const auto& entry : list)
        if (entry == name) return Templates::Exists(entry) ? &entry : nullptr;
    return nullptr;
}

// Zeroing the local pose puts the part exactly on its anchor, whatever pose its template had. Null
// means nothing was instantiated, and callers must check for it.
Transform* Mount(const std::string& templateName, Transform* anchor) {
    GameObject* part = Instantiate(templateName, anchor);
    if (!part) return nullptr;
    Transform* t = part->GetTransform();
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalRotation(Quaternion::Identity());
    return t;
}

}  // namespace

void RealDroneAssembler::Awake() {
    if (LoadProfile()) Assemble();
}

// Only logs and sets the flag; the caller still has to return by itself.
void RealDroneAssembler::Fail(const std::string& message) {
    Log::Error(Str(WHO, " :: ", message));
    _failed = true;
}

// Works in two steps: a text file names the assembly, and that name selects the record file. A
// line break left in the name gets it refused, since 0x0A is below 0x20.
bool RealDroneAssembler::LoadProfile() {
    std::string assembly;
    const std::string namePath = NimbrelPaths::GetDefaultQuadAssemblerNamePath();
    if (!FileSystem::FileExists(namePath) || !FileSystem::ReadAllText(namePath, assembly)) {
        Fail(Str("LoadProfile :: assembly name file '", namePath, "' not found"));
        return false;
    }
    if (!IsPlainName(assembly)) {
        Fail(Str("LoadProfile :: Invalid part file name '", assembly, "'"));
        return false;
    }
    QuadProfileJSON record;
    if (!LoadRecordFile(Str(WHO, " :: LoadProfile"), "Assembler",
                        NimbrelPaths::GetDroneAssemblerFilePath(assembly), record)) {
        // LoadRecordFile was given its own log prefix, so only the flag is set here.
        _failed = true;
        return false;
    }
    // Checked before the copy below, so a refused record leaves QuadProfile and _profileLoaded as
    // they were.
    for (const std::string* name :
         {&record.PidProfileName, &record.PhysicsProfileName, &record.PropDataName}) {
        if (!IsPlainName(*name)) {
            Fail(Str("LoadProfile :: Invalid part file name '", *name, "'"));
            return false;
        }
    }
    QuadProfile.CopyFromOriginal(record);
    _profileLoaded = true;
    return true;
}

// Runs before anything is created, so an unknown part name leaves the game object without new
// components. The first miss ends the check.
bool RealDroneAssembler::ResolveTemplates() {
    const struct {
        const char* what;
        const std::vector<std::string>& list;
        const std::string& name;
    } parts[] = {
        {"Frame", FrameTemplates, QuadProfile.FrameName},
        {"Motor", MotorTemplates, QuadProfile.MotorName},
        {"Esc", EscTemplates, QuadProfile.EscName},
        {"Camera", CameraTemplates, QuadProfile.CameraName},
        {"Antena", AntenaTemplates, QuadProfile.AntenaName},
        {"Battery", BatteryTemplates, QuadProfile.BatteryName},
        {"ExtraCamera", ExtraCameraTemplates, QuadProfile.ExtraCameraName},
        {"Receiver", ReceiverTemplates, QuadProfile.ReceiverName},
        {"FlightController", FlightControllerTemplates, QuadProfile.FlightControllerName},
        {"Gyroscope", GyroscopeTemplates, QuadProfile.GyroscopeName},
        {"Accelerometer", AccelerometerTemplates, QuadProfile.AccelerometerName},
    };
    for (const auto& part : parts) {
        if (!FindTemplate(part.list, part.name)) {
            Fail(Str("Assemble :: ", part.what, " '", part.name, "' not found"));
            return false;
        }
    }
    return true;
}

void RealDroneAssembler::Assemble() {
    if (_consoleWrite) Log::Info("RealDroneAssembler :: Assemble()");
    if (!_profileLoaded || !ResolveTemplates()) return;

    GameObject* root = GetGameObject();
    Transform* rootTransform = root->GetTransform();
    _rigidbody = root->AddComponent<Rigidbody>();
    // The engine applies no gravity to this body, so any downward pull has to come from forces
    // applied elsewhere.
    _rigidbody->SetUseGravity(false);
    _rigidbody->SetCollisionDetectionMode(CollisionDetectionMode::CONTINUOUS);
    _drone = root->AddComponent<RealDronePhysic>();
    _highSpeedCollision = root->AddComponent<HighSpeedCollision>();

    // The frame comes first because its FrameModule supplies the anchors for the motors, ESCs,
    // cameras, antenna and battery.
    _frame = Mount(QuadProfile.FrameName, rootTransform);
    auto* frame = _frame ? _frame->GetGameObject()->GetComponent<FrameModule>() : nullptr;
    if (!frame || !frame->IsUsable()) {
        Fail(Str("Assemble :: Frame '", QuadProfile.FrameName, "' could not be built"));
        return;
    }

    // Both corner arrays use the order rear right, front right, rear left, front left, so motor i
    // and ESC i share a corner.
    Transform* motorAnchors[] = {frame->RearRightMotorPosition, frame->FrontRightMotorPosition,
                                 frame->RearLeftMotorPosition, frame->FrontLeftMotorPosition};
    Transform* escAnchors[] = {frame->RearRightEscPosition, frame->FrontRightEscPosition,
                               frame->RearLeftEscPosition, frame->FrontLeftEscPosition};
    Transform* partAnchors[] = {frame->CameraPosition, frame->AntenaPosition, frame->BatteryPosition,
                                frame->ExtraCameraPosition};
    auto missingAnchor = [](Transform* t) { return t == nullptr; };
    // All twelve anchors are tested before the first part is mounted, so Mount is not handed a
    // null anchor.
    if (std::any_of(std::begin(motorAnchors), std::end(motorAnchors), missingAnchor) ||
        std::any_of(std::begin(escAnchors), std::end(escAnchors), missingAnchor) ||
        std::any_of(std::begin(partAnchors), std::end(partAnchors), missingAnchor)) {
        Fail(Str("Assemble :: Frame '", QuadProfile.FrameName, "' lacks a mount point"));
        return;
    }

    _motors.clear();
    for (int i = 0; i < 4; ++i) {
        Transform* motor = Mount(QuadProfile.MotorName, motorAnchors[i]);
        // Indices 1 and 2 are front right and rear left, one diagonal. Diagonal pairs of a
        // quadcopter turn the same way and against the other pair, so their reaction torques
        // balance. Reordering motorAnchors would break this choice.
        if (motor && (i == 1 || i == 2)) {
            if (auto* module = motor->GetGameObject()->GetComponent<MotorModule>())
                module->CounterClock = true;
        }
        // A null is stored too, which keeps index and corner in step; BuildModuleList later turns
        // it into a failure.
        _motors.push_back(motor);
    }
    _escs.clear();
    for (int i = 0; i < 4; ++i) _escs.push_back(Mount(QuadProfile.EscName, escAnchors[i]));
    _camera = Mount(QuadProfile.CameraName, partAnchors[0]);
    _antena = Mount(QuadProfile.AntenaName, partAnchors[1]);
    _battery = Mount(QuadProfile.BatteryName, partAnchors[2]);
    _extraCamera = Mount(QuadProfile.ExtraCameraName, partAnchors[3]);

    // Unlike Mount, this parents the part to the frame itself and leaves its local pose untouched.
    auto keepPose = [this](const std::string& name) -> Transform* {
        GameObject* part = Instantiate(name, _frame);
        return part ? part->GetTransform() : nullptr;
    };
    _receiver = keepPose(QuadProfile.ReceiverName);
    _flightController = keepPose(QuadProfile.FlightControllerName);
    _gyroscope = keepPose(QuadProfile.GyroscopeName);
    _accelerometer = keepPose(QuadProfile.AccelerometerName);

    // This object and the wind object are children of the root, not of the frame, so Rebuild has
    // to destroy them separately.
    GameObject* com = GameObject::Create("CenterOfMass", rootTransform);
    com->GetTransform()->SetLocalPosition({0.0f, 0.009f, 0.0f});
    _centerOfMass = com->GetTransform();
    GameObject* wind = GameObject::Create("Wind", rootTransform);
    _wind = wind->GetTransform();
    wind->AddComponent<WindPhysic>()->SetDrone(_drone);

    if (!BuildModuleList()) return;
    // Each module gets its drone pointer before any OnAwake call made here or in StagedStart.
    for (Module* module : _modules) module->Drone = _drone;

    _drone->OnAwake();
    if (!_drone->IsUsable()) {
        Fail("Assemble :: the flight model's profiles could not be read");
        return;
    }
    // The handle is kept so that Rebuild can stop a start that is still waiting for a frame.
    _staged = StartRoutine(StagedStart());
}

// The order of this list is the order in which StagedStart wakes and starts the parts: frame,
// ESCs, the single parts, then the motors. Missing parts and missing modules both enter as null,
// so one search at the end finds either.
bool RealDroneAssembler::BuildModuleList() {
    _modules.clear();
    auto moduleOf = [](Transform* part) -> Module* {
        return part ? part->GetGameObject()->GetComponent<Module>() : nullptr;
    };
    _modules.push_back(moduleOf(_frame));
    for (Transform* esc : _escs) _modules.push_back(moduleOf(esc));
    // The camera's module may sit on a child object, so the search goes below the part's root.
    _modules.push_back(_camera ? _camera->GetGameObject()->GetComponentInChildren<Module>(true) : nullptr);
    _modules.push_back(moduleOf(_antena));
    _modules.push_back(moduleOf(_battery));
    _modules.push_back(moduleOf(_extraCamera));
    _modules.push_back(moduleOf(_receiver));
    _modules.push_back(moduleOf(_flightController));
    _modules.push_back(moduleOf(_gyroscope));
    _modules.push_back(moduleOf(_accelerometer));
    for (Transform* motor : _motors) _modules.push_back(moduleOf(motor));
    if (std::find(_modules.begin(), _modules.end(), nullptr) != _modules.end()) {
        // Emptied so that Modules() does not expose null entries after a failure.
        _modules.clear();
        Fail("Assemble :: a part template has no part module");
        return false;
    }
    return true;
}

// All modules are woken before the first is tested, and one unusable module ends the routine
// before any OnStart.
Routine RealDroneAssembler::StagedStart() {
    for (Module* module : _modules) module->OnAwake();
    for (Module* module : _modules) {
        if (!module->IsUsable()) {
            Fail(Str("Assemble :: part '", module->GetGameObject()->Name(), "' could not be started"));
            co_return;
        }
    }
    co_await WaitForEndOfFrame();
    for (Module* module : _modules) module->OnStart();
    co_await WaitForEndOfFrame();
    // The flight model starts one wait after the modules. Its mass is updated and Assembled is set
    // before the event, so listeners receive a finished drone.
    _drone->OnStart();
    _drone->UpdateDroneMass();
    _drone->Assembled = true;
    OnAssembleFinished.Invoke(_drone);
}

void RealDroneAssembler::Dissassemble() {
    if (_consoleWrite) Log::Info("RealDroneAssembler :: Dissassamble()");
    StartRoutine(Rebuild());
}

Routine RealDroneAssembler::Rebuild() {
    // Must come first: a staged start still waiting would otherwise resume and call modules that
    // are destroyed below.
    StopRoutine(_staged);
    if (_drone) Destroy(_drone);
    if (_rigidbody) Destroy(_rigidbody);
    if (_highSpeedCollision) Destroy(_highSpeedCollision);
    if (_centerOfMass) Destroy(_centerOfMass->GetGameObject());
    if (_wind) Destroy(_wind->GetGameObject());
    // Every part is mounted on the frame, so its subtree takes them all.
    if (_frame) Destroy(_frame->GetGameObject());
    _modules.clear();
    _escs.clear();
    _motors.clear();
    _drone = nullptr;
    _rigidbody = nullptr;
    _highSpeedCollision = nullptr;
    _frame = _camera = _antena = _battery = _extraCamera = nullptr;
    _receiver = _flightController = _gyroscope = _accelerometer = _centerOfMass = _wind = nullptr;
    _failed = false;
    // The new components are added a frame later than the destruction, so the two sets are not
    // swapped within one frame.
    co_await NextFrame();
    Assemble();
}

}  // namespace nimbrel
