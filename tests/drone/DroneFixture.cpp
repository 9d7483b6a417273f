/*
 * Gives each drone test a throwaway copy of the simulation data and a small scene, and spawns
 * drones whose attitude and rates read in degrees. SetUp copies the files before any drone exists,
 * so a test can rewrite them and then spawn. Spawn holds the body kinematic through its start
 * frames, and Release lets it move from rest. TearDown shuts the engine down before deleting the
 * files.
 */
#include "drone/DroneFixture.h"

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "content/Layers.h"
#include "engine/io/AppPaths.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace nimbrel::testing {

// The right axis drops by the sine of the roll, so a y of -0.5 reads as 30 degrees right. Past 90
// the value folds back: a pure roll of 120 reads as 60. The clamp stops rounding beyond 1 from
// giving NaN.
float Drone::Roll() const {
    return std::asin(Mathf::Clamp(-Root->GetTransform()->Right().y, -1.0f, 1.0f)) * Mathf::RAD2DEG;
}
float Drone::Pitch() const {
    return std::asin(Mathf::Clamp(-Root->GetTransform()->Forward().y, -1.0f, 1.0f)) * Mathf::RAD2DEG;
}
float Drone::Tilt() const {
    return Vector3::Angle(Root->GetTransform()->Up(), Vector3::Up());
}
// The inverse rotation brings the world-space rate into body axes. Rolling right is a negative
// turn about Z, hence the minus.
float Drone::RollRate() const {
    return -(Quaternion::Inverse(Body->Rotation()) * Body->AngularVelocity()).z * Mathf::RAD2DEG;
}
float Drone::PitchRate() const {
    return (Quaternion::Inverse(Body->Rotation()) * Body->AngularVelocity()).x * Mathf::RAD2DEG;
}
float Drone::YawRate() const {
    return (Quaternion::Inverse(Body->Rotation()) * Body->AngularVelocity()).y * Mathf::RAD2DEG;
}

void DroneTest::SetUp() {
    EngineTest::SetUp();
    std::random_device rd;
    _tempRoot = std::filesystem::temp_directory_path() / ("nimbrel-drone-" + std::to_string(rd()));
    std::filesystem::create_directories(_tempRoot / "files");
    SetPersistentDataPathOverride((_tempRoot / "files").string());
    _dataRoot = _tempRoot / "SimData";
    std::filesystem::copy(std::filesystem::path(NIMBREL_SOURCE_DIR) / "data" / "SimData", _dataRoot,
                          std::filesystem::copy_options::recursive);
    DroneTemplates::Register();
    Random::InitState(1234);

    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<RatesManager>()->GenerateGraphs(DroneRates(), DroneRates(), DroneRates(),
                                                           DroneRates(1.0f, 0.4f, 0.0f));

    // A flat slab whose top is y = 0.
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
}

void DroneTest::TearDown() {
    EngineTest::TearDown();
    SetPersistentDataPathOverride("");
    std::error_code ignored;
    std::filesystem::remove_all(_tempRoot, ignored);
}

void DroneTest::WriteDataFile(const std::string& relativePath, const std::string& text) {
    std::filesystem::path path = _dataRoot / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line endings as given, and the temporary stream closes the file before
    // returning.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string DroneTest::ReadDataFile(const std::string& relativePath) const {
    std::ifstream in(_dataRoot / relativePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Drone DroneTest::Spawn(Vector3 position, DroneFlightMode mode, bool assemble) {
    Drone d;
    d.Root = Instantiate(DroneTemplates::DRONE, position, Quaternion::Identity());
    d.Assembler = d.Root ? d.Root->GetComponent<RealDroneAssembler>() : nullptr;
    d.Physic = d.Root ? d.Root->GetComponent<RealDronePhysic>() : nullptr;
    d.Body = d.Root ? d.Root->GetComponent<Rigidbody>() : nullptr;
    if (d.Physic && d.Physic->JoystickReceiver()) {
        d.Receiver = dynamic_cast<RDJoystickReceiver*>(d.Physic->JoystickReceiver());
        d.Receiver->SetDebugMode(true);
        d.Sticks(0, 0, 0, 1000);
    }
    if (d.Body) d.Body->SetIsKinematic(true);
    // Without assembly no frames run and the mode argument has no effect.
    if (assemble && d.Physic) {
        Steps(2);
        if (d.Physic->MutablePhysicsProfile()) d.Physic->MutablePhysicsProfile()->FlightMode = mode;
    }
    return d;
}

void DroneTest::Release(const Drone& drone) {
    drone.Body->SetIsKinematic(false);
    drone.Body->SetVelocity(Vector3::Zero());
    drone.Body->SetAngularVelocity(Vector3::Zero());
}

}  // namespace nimbrel::testing
