// The flight step, the product's hot path: N assembled drones hovering over a map-sized static world (flight
// controller, motors, battery, aerodynamics, four ground-effect rays and the lift ray, the Bullet step), next
// to the bare Bullet step of the same world with one body and four raycasts (the baseline). Reports µs per
// drone step, drone steps per second, the ratio to the baseline and heap allocations per step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "content/DroneTemplates.h"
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

namespace {
std::atomic<long long> g_allocations{0};
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {
using namespace nimbrel;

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
    std::vector<StaticBox> boxes{{{0, -0.5f, 0}, {2 * MAP_HALF_SIZE, 1, 2 * MAP_HALF_SIZE}}};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-MAP_HALF_SIZE, MAP_HALF_SIZE), size(1.0f, 12.0f);
    for (int i = 0; i < STATIC_BOXES; ++i) {
        const float h = size(random);
        boxes.push_back({{place(random), h * 0.5f, place(random)}, {size(random), h, size(random)}});
    }
    return boxes;
}

// µs per step of bare Bullet: one dynamic box body hovering (forces cancel gravity) and four downward rays.
double BulletBaselineMicros(int steps) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const StaticBox& b : MapBoxes()) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.Size.x, b.Size.y, b.Size.z) * 0.5f));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->getWorldTransform().setOrigin({b.Position.x, b.Position.y, b.Position.z});
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(object));
    }
    btBoxShape droneShape({0.1f, 0.02f, 0.1f});
    btVector3 inertia;
    droneShape.calculateLocalInertia(0.6f, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), {0, 5, 0}));
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(0.6f, &motion, &droneShape, inertia));
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setCcdMotionThreshold(0.05f);
    body.setCcdSweptSphereRadius(0.05f);
    world.addRigidBody(&body);

    const btVector3 offsets[4] = {
        {0.08f, 0, -0.08f}, {0.08f, 0, 0.08f}, {-0.08f, 0, -0.08f}, {-0.08f, 0, 0.08f}};
    float sink = 0;
    auto one = [&] {
        body.applyCentralForce({0, 0.6f * 9.81f, 0});
        const btVector3 origin = body.getWorldTransform().getOrigin();
        for (const btVector3& offset : offsets) {
            btCollisionWorld::ClosestRayResultCallback ray(origin + offset,
                                                           origin + offset - btVector3(0, 0.5f, 0));
            world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            sink += ray.hasHit() ? ray.m_closestHitFraction : 1.0f;
        }
        world.stepSimulation(STEP, 0, STEP);
    };
    for (int i = 0; i < 200; ++i) one();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) one();
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sink);
    world.removeRigidBody(&body);
    for (auto& object : objects) world.removeCollisionObject(object.get());
    return std::chrono::duration<double, std::micro>(end - start).count() / steps;
}

// A private copy of the data package, as the tests use.
class DataRoot {
public:
    DataRoot() {
        _root = std::filesystem::temp_directory_path() /
                ("nimbrel-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(_root / "files");
        SetPersistentDataPathOverride((_root / "files").string());
        std::filesystem::copy(std::filesystem::path(NIMBREL_SOURCE_DIR) / "data" / "SimData",
                              _root / "SimData", std::filesystem::copy_options::recursive);
    }
    ~DataRoot() {
        SetPersistentDataPathOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

private:
    std::filesystem::path _root;
};

void BM_BareBulletStep(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(BulletBaselineMicros(1000) * 1e-6);
    state.counters["us_per_step"] = BulletBaselineMicros(2000);
}
BENCHMARK(BM_BareBulletStep)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_DroneStep(benchmark::State& state) {
    const int drones = static_cast<int>(state.range(0));
    Log::SetMinimumLevel(LogLevel::WARNING);
    DataRoot data;
    const double baseline = BulletBaselineMicros(2000);
    {
        Engine engine;
        DroneTemplates::Register();
        GameObject::Create("Managers")
            ->AddComponent<RatesManager>()
            ->Generate({1.0f, 0.7f, 0.0f}, {1.0f, 0.4f, 0.0f});
        for (const StaticBox& b : MapBoxes()) {
            GameObject* box = GameObject::Create("Obstacle");
            box->GetTransform()->SetPosition(b.Position);
            box->AddComponent<BoxCollider>()->SetSize(b.Size);
        }
        std::vector<RealDronePhysic*> fleet;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(drones))));
        for (int i = 0; i < drones; ++i) {
            const Vector3 at{-100.0f + 4.0f * static_cast<float>(i % side), 30.0f,
                             -100.0f + 4.0f * static_cast<float>(i / side)};
            GameObject* drone = Instantiate(DroneTemplates::DRONE, at, Quaternion::Identity());
            fleet.push_back(drone->GetComponent<RealDronePhysic>());
        }
        engine.RunFrames(3, STEP);
        for (RealDronePhysic* drone : fleet) {
            drone->MutablePhysicsProfile()->FlightMode = DroneFlightMode::ANGLE;
            auto* receiver = dynamic_cast<RDJoystickReceiver*>(drone->JoystickReceiver());
            receiver->SetDebugMode(true);
            receiver->Throttle = HOVER_THROTTLE;
        }
        engine.RunFrames(50, STEP);

        const long long before = g_allocations.load();
        long long steps = 0;
        for (auto _ : state) {
            engine.Step(STEP);
            ++steps;
        }
        const long long allocations = g_allocations.load() - before;
        const double perDrone = static_cast<double>(drones) * static_cast<double>(steps);
        state.counters["us_per_drone_step"] =
            benchmark::Counter(perDrone * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["drone_steps_per_s"] = benchmark::Counter(perDrone, benchmark::Counter::kIsRate);
        state.counters["allocs_per_step"] =
            steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
        state.counters["baseline_us"] = baseline;
    }
    Log::SetMinimumLevel(LogLevel::INFO);
}
BENCHMARK(BM_DroneStep)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
