// The flight step, the product's hot path: N assembled drones hovering over a map-sized static world (flight
// controller, motors, battery, aerodynamics, four ground-effect rays and the lift ray, the Bullet step), next
// to the bare Bullet step of the same world with one body and four raycasts (the baseline). Reports µs per
// drone step, drone steps per second, the ratio to the baseline and heap allocations per step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "content/DroneTemplates.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "drone/RatesManager.h"
#include "drone/electronics/Receiver.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/CountingAllocator.h"

namespace {
using namespace nimbrel;

// Measures the cost of one simulation step for a fleet of hovering drones, next to a hand-built
// Bullet world with the same scenery as a yardstick. Both worlds take their obstacles from one
// seeded generator, so they hold identical boxes. The drone benchmark points the data path at a
// private copy, builds the engine, scenery and fleet, lets the flight settle, and only then times
// steps and counts allocations. The data copy is created before the engine and removed after it,
// so the files exist for the engine's whole life.
constexpr float STEP = 0.02f;
constexpr int STATIC_BOXES = 200;
constexpr float MAP_HALF_SIZE = 250.0f;
constexpr float HOVER_THROTTLE = 1295.0f;

struct StaticBox {
    Vector3 Position;
    Vector3 Size;
};

// The same scattered obstacles for both worlds: a ground slab and boxes over a 500 m square.
std::vector<StaticBox> MapBoxes() {
    // The slab is 1 m thick and centred at -0.5, which puts its top face exactly at y = 0, where
    // the other boxes stand.
    std::vector<StaticBox> boxes{{{0, -0.5f, 0}, {2 * MAP_HALF_SIZE, 1, 2 * MAP_HALF_SIZE}}};
    // The fixed seed makes every call return the same list, which keeps the two worlds and
    // successive runs comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-MAP_HALF_SIZE, MAP_HALF_SIZE), size(1.0f, 12.0f);
    for (int i = 0; i < STATIC_BOXES; ++i) {
        // The height is drawn first because it is used twice: a box of height 8 gets its centre at
        // y = 4 and spans 0 to 8. No box exceeds 12 m, well below the drones' 30 m.
        const float h = size(random);
        // Braced lists evaluate left to right, so the draws come in a fixed order: x, z, width,
        // depth. Reordering them changes the whole map.
        boxes.push_back({{place(random), h * 0.5f, place(random)}, {size(random), h, size(random)}});
    }
    return boxes;
}

// Bare Bullet's world with the map's static boxes in it, for both bare-Bullet comparisons.
class BareStaticWorld {
protected:
    BareStaticWorld()
        : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
        _world.setGravity({0, -9.81f, 0});
        // Static scenery never moves: its bounds need no refresh each step.
        _world.setForceUpdateAllAabbs(false);
        for (const StaticBox& b : MapBoxes()) {
            _shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.Size.x, b.Size.y, b.Size.z) * 0.5f));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(_shapes.back().get());
            object->getWorldTransform().setOrigin({b.Position.x, b.Position.y, b.Position.z});
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setActivationState(ISLAND_SLEEPING);
            _world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            _objects.push_back(std::move(object));
        }
    }
    ~BareStaticWorld() {
        for (auto& object : _objects) _world.removeCollisionObject(object.get());
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

// Bare Bullet: the same static world, one dynamic box body held up by a force, four downward rays a step.
class BareBulletWorld : public BareStaticWorld {
public:
    BareBulletWorld() {
        btVector3 inertia;
        _droneShape.calculateLocalInertia(0.6f, inertia);
        _body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0.6f, &_motion, &_droneShape, inertia));
        _body->setActivationState(DISABLE_DEACTIVATION);
        _body->setCcdMotionThreshold(0.01f);
        _body->setCcdSweptSphereRadius(0.01f);
        _world.addRigidBody(_body.get());
    }
    ~BareBulletWorld() { _world.removeRigidBody(_body.get()); }
    void Step() {
        static const btVector3 offsets[4] = {
            {0.08f, 0, -0.08f}, {0.08f, 0, 0.08f}, {-0.08f, 0, -0.08f}, {-0.08f, 0, 0.08f}};
        _body->applyCentralForce({0, 0.6f * 9.81f, 0});
        const btVector3 origin = _body->getWorldTransform().getOrigin();
        for (const btVector3& offset : offsets) {
            btCollisionWorld::ClosestRayResultCallback ray(origin + offset,
                                                           origin + offset - btVector3(0, 0.5f, 0));
            _world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            _sink += ray.hasHit() ? ray.m_closestHitFraction : 1.0f;
        }
        _world.stepSimulation(STEP, 0, STEP);
    }
    float Sink() const { return _sink; }

private:
    btBoxShape _droneShape{btVector3(0.1f, 0.02f, 0.1f)};
    btDefaultMotionState _motion{btTransform(btQuaternion::getIdentity(), btVector3(0, 30, 0))};
    std::unique_ptr<btRigidBody> _body;
    float _sink = 0;
};

// A drone-like body for the layer comparison: a frame plate, four motor pods and a battery, 0.6 kg, held up
// by four thrusts at the motors.
struct BodyPart {
    Vector3 Position;
    Vector3 Size;
};
constexpr float BODY_MASS = 0.6f;
const Vector3 BODY_INERTIA_BOX{0.2f, 0.05f, 0.2f};
const BodyPart BODY_PARTS[] = {{{0, 0, 0}, {0.2f, 0.02f, 0.2f}},
                               {{0.08f, 0.02f, 0.08f}, {0.03f, 0.03f, 0.03f}},
                               {{-0.08f, 0.02f, 0.08f}, {0.03f, 0.03f, 0.03f}},
                               {{0.08f, 0.02f, -0.08f}, {0.03f, 0.03f, 0.03f}},
                               {{-0.08f, 0.02f, -0.08f}, {0.03f, 0.03f, 0.03f}},
                               {{0, 0.03f, 0}, {0.07f, 0.03f, 0.035f}}};
const Vector3 BODY_START{-100.0f, 30.0f, -100.0f};
constexpr float THRUST = BODY_MASS * 9.81f / 4.0f;

// The same body in bare Bullet, among the same static boxes, with the same forces each step.
class BareBulletBody : public BareStaticWorld {
public:
    BareBulletBody() {
        for (const BodyPart& part : BODY_PARTS) {
            _shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(part.Size.x, part.Size.y, part.Size.z) * 0.5f));
            _compound.addChildShape(btTransform(btQuaternion::getIdentity(),
                                                btVector3(part.Position.x, part.Position.y, part.Position.z)),
                                    _shapes.back().get());
        }
        btVector3 inertia;
        btBoxShape(btVector3(BODY_INERTIA_BOX.x, BODY_INERTIA_BOX.y, BODY_INERTIA_BOX.z) * 0.5f)
            .calculateLocalInertia(BODY_MASS, inertia);
        _motion.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(BODY_START.x, BODY_START.y, BODY_START.z)));
        _body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(BODY_MASS, &_motion, &_compound, inertia));
        _body->setActivationState(DISABLE_DEACTIVATION);
        _world.addRigidBody(_body.get());
    }
    ~BareBulletBody() { _world.removeRigidBody(_body.get()); }
    void Step() {
        const btTransform& pose = _body->getWorldTransform();
        for (int i = 1; i <= 4; ++i) {
            const Vector3 at = BODY_PARTS[i].Position;
            const btVector3 up = pose.getBasis() * btVector3(0, 1, 0);
            _body->applyForce(up * THRUST, pose.getBasis() * btVector3(at.x, at.y, at.z));
        }
        _world.stepSimulation(STEP, 0, STEP);
    }
    float Height() const { return _body->getWorldTransform().getOrigin().y(); }

private:
    btCompoundShape _compound;
    btDefaultMotionState _motion;
    std::unique_ptr<btRigidBody> _body;
};

void BM_BodyBareBullet(benchmark::State& state) {
    BareBulletBody world;
    for (int i = 0; i < 200; ++i) world.Step();
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(world.Height());
}
BENCHMARK(BM_BodyBareBullet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same body through our layer: a rigid body with six box colliders, the same map, the same forces
// (a whole engine frame with nothing else in it).
void BM_BodyOurLayer(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::WARNING);
    {
        Engine engine;
        for (const StaticBox& b : MapBoxes()) {
            GameObject* box = GameObject::Create("Obstacle");
            box->GetTransform()->SetPosition(b.Position);
            box->AddComponent<BoxCollider>()->SetSize(b.Size);
        }
        GameObject* drone = GameObject::Create("Body");
        drone->GetTransform()->SetPosition(BODY_START);
        for (const BodyPart& part : BODY_PARTS) {
            GameObject* child = GameObject::Create("Part", drone->GetTransform());
            child->GetTransform()->SetLocalPosition(part.Position);
            child->AddComponent<BoxCollider>()->SetSize(part.Size);
        }
        auto* body = drone->AddComponent<Rigidbody>();
        body->SetMass(BODY_MASS);
        body->SetInertiaBoxSize(BODY_INERTIA_BOX);
        body->SetAngularDrag(0);
        Transform* transform = drone->GetTransform();
        auto step = [&] {
            for (int i = 1; i <= 4; ++i)
                body->AddForceAtPosition(transform->Up() * THRUST,
                                         transform->TransformPoint(BODY_PARTS[i].Position));
            engine.Step(STEP);
        };
        for (int i = 0; i < 200; ++i) step();
        const long long before = nimbrel::bench::AllocationCount();
        long long steps = 0;
        for (auto _ : state) {
            step();
            ++steps;
        }
        state.counters["allocs_per_step"] =
            steps
                ? static_cast<double>(nimbrel::bench::AllocationCount() - before) / static_cast<double>(steps)
                : 0;
        benchmark::DoNotOptimize(transform->Position());
    }
    Log::SetMinimumLevel(LogLevel::INFO);
}
BENCHMARK(BM_BodyOurLayer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A private copy of the data package, as the tests use.
class DataRoot {
public:
    DataRoot() {
        _root = std::filesystem::temp_directory_path() /
                ("nimbrel-bench-" + std::to_string(std::random_device{}()));
        // Also creates the root folder, which must exist before the recursive copy below can make
        // SimData inside it.
        std::filesystem::create_directories(_root / "files");
        SetPersistentDataPathOverride((_root / "files").string());
        std::filesystem::copy(std::filesystem::path(NIMBREL_SOURCE_DIR) / "data" / "SimData",
                              _root / "SimData", std::filesystem::copy_options::recursive);
    }
    ~DataRoot() {
        SetPersistentDataPathOverride("");
        std::error_code ignored;
        // The overload with an error code keeps a failed delete from throwing out of the
        // destructor.
        std::filesystem::remove_all(_root, ignored);
    }

private:
    std::filesystem::path _root;
};

void BM_BareBulletStep(benchmark::State& state) {
    BareBulletWorld world;
    for (int i = 0; i < 200; ++i) world.Step();
    for (auto _ : state) world.Step();
    benchmark::DoNotOptimize(world.Sink());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The managers a flight reads, as the game has them, and the map's static boxes.
void BuildMap() {
    DroneTemplates::Register();
    GameObject::Create("Managers")
        ->AddComponent<RatesManager>()
        ->GenerateGraphs(DroneRates(), DroneRates(), DroneRates(), DroneRates(1.0f, 0.4f, 0.0f));
    GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    GameObject::Create("JoystickManager")->AddComponent<JoystickManager>();
    for (const StaticBox& b : MapBoxes()) {
        GameObject* box = GameObject::Create("Obstacle");
        box->GetTransform()->SetPosition(b.Position);
        box->AddComponent<BoxCollider>()->SetSize(b.Size);
    }
}

// Drones on a grid 4 m apart, 30 m up.
std::vector<RealDronePhysic*> SpawnFleet(int drones) {
    std::vector<RealDronePhysic*> fleet;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(drones))));
    for (int i = 0; i < drones; ++i) {
        const Vector3 at{-100.0f + 4.0f * static_cast<float>(i % side), 30.0f,
                         -100.0f + 4.0f * static_cast<float>(i / side)};
        GameObject* drone = Instantiate(DroneTemplates::DRONE, at, Quaternion::Identity());
        fleet.push_back(drone->GetComponent<RealDronePhysic>());
    }
    return fleet;
}

// Setting up a swarm: instantiating the drones and the frames that assemble them.
void BM_SetUpFleet(benchmark::State& state) {
    const int drones = static_cast<int>(state.range(0));
    Log::SetMinimumLevel(LogLevel::ERROR);
    DataRoot data;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            BuildMap();
            engine.RunFrames(1, STEP);
            state.ResumeTiming();
            SpawnFleet(drones);
            engine.RunFrames(3, STEP);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Log::SetMinimumLevel(LogLevel::INFO);
}
BENCHMARK(BM_SetUpFleet)->ArgName("drones")->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(1);

// state.range(1) == 0: the whole flight step. 1: the drone's body alone, moving at a constant velocity with
// the flight model off, which shows what the physics layer costs for the assembled drone's compound body.
void BM_DroneStep(benchmark::State& state) {
    const int drones = static_cast<int>(state.range(0));
    const bool bodyOnly = state.range(1) != 0;
    Log::SetMinimumLevel(LogLevel::WARNING);
    DataRoot data;
    {
        Engine engine;
        BuildMap();
        std::vector<RealDronePhysic*> fleet = SpawnFleet(drones);
        engine.RunFrames(3, STEP);
        for (RealDronePhysic* drone : fleet) {
            drone->MutablePhysicsProfile()->FlightMode = DroneFlightMode::ANGLE;
            auto* receiver = dynamic_cast<RDJoystickReceiver*>(drone->JoystickReceiver());
            receiver->SetDebugMode(true);
            receiver->Throttle = HOVER_THROTTLE;
        }
        engine.RunFrames(50, STEP);
        if (bodyOnly) {
            for (RealDronePhysic* drone : fleet) {
                drone->Assembled = false;
                drone->Rb()->SetVelocity({1.0f, 0.0f, 0.5f});
                drone->Rb()->SetAngularVelocity({0.1f, 0.3f, 0.2f});
            }
        }

        const long long before = nimbrel::bench::AllocationCount();
        long long steps = 0;
        for (auto _ : state) {
            engine.Step(STEP);
            ++steps;
        }
        const long long allocations = nimbrel::bench::AllocationCount() - before;
        const double perDrone = static_cast<double>(drones) * static_cast<double>(steps);
        state.counters["us_per_drone_step"] =
            benchmark::Counter(perDrone * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["drone_steps_per_s"] = benchmark::Counter(perDrone, benchmark::Counter::kIsRate);
        state.counters["allocs_per_step"] =
            steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
    }
    Log::SetMinimumLevel(LogLevel::INFO);
}
BENCHMARK(BM_DroneStep)
    ->ArgNames({"drones", "body_only"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({64, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
