// One fixed step of a small world: a static field of 200 boxes (a ground slab and 199 posts), one dynamic
// body resting on the ground with continuous detection, and four downward rays per step that leave the body's
// own layer out, as the flight model casts them. The same world driven by bare Bullet calls is the baseline
// our layer is held to (at most 10 % more). The baseline casts with Bullet's default ray test; our layer
// finds the candidate box the same way and then computes the exact hit on it, since Bullet's own is
// approximate. The interleaved benchmark times both worlds in alternating batches, so that load on the
// machine affects them alike, and reports their ratio.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace nimbrel;

constexpr float DT = 0.02f;
constexpr int STATIC_BOXES = 200;
constexpr int WARM_UP_STEPS = 100;
const Vector3 BODY_START{0, 0.05f, 0};
const Vector3 BODY_SIZE{0.2f, 0.1f, 0.2f};
constexpr float BODY_MASS = 0.6f;
const Vector3 RAY_ORIGINS[4] = {
    {0.08f, 0.05f, -0.08f}, {0.08f, 0.05f, 0.08f}, {-0.08f, 0.05f, -0.08f}, {-0.08f, 0.05f, 0.08f}};
constexpr float RAY_LENGTH = 0.5f;
constexpr int DRONE_LAYER = 8;

// Position and size of static box i: box 0 is the ground, the rest stand on a grid around the body.
void StaticBoxLayout(int i, Vector3& position, Vector3& size) {
    if (i == 0) {
        position = {0, -0.5f, 0};
        size = {200, 1, 200};
        return;
    }
    int column = (i - 1) % 20, row = (i - 1) / 20;
    position = {(column - 9.5f) * 6, 2, (row - 4.5f) * 6 + 3};
    size = {0.5f, 4, 0.5f};
}

class OurWorld {
public:
    OurWorld() {
        Log::SetMinimumLevel(LogLevel::ERROR);
        for (int i = 0; i < STATIC_BOXES; ++i) {
            Vector3 position, size;
            StaticBoxLayout(i, position, size);
            GameObject* go = GameObject::Create("Box");
            go->GetTransform()->SetPosition(position);
            go->GetTransform()->SetLocalScale(size);
            go->AddComponent<BoxCollider>();
        }
        GameObject* drone = GameObject::Create("Drone");
        drone->SetLayer(DRONE_LAYER);
        drone->GetTransform()->SetPosition(BODY_START);
        drone->AddComponent<BoxCollider>()->SetSize(BODY_SIZE);
        auto* body = drone->AddComponent<Rigidbody>();
        body->SetMass(BODY_MASS);
        body->SetCollisionDetectionMode(CollisionDetectionMode::CONTINUOUS);
        _transform = drone->GetTransform();
        _world = &_engine.GetSystem<PhysicsWorld>();
        for (int i = 0; i < WARM_UP_STEPS; ++i) Step();
    }
    void Step() {
        for (const Vector3& origin : RAY_ORIGINS)
            benchmark::DoNotOptimize(Physics::Raycast(_transform->TransformPoint(origin), -_transform->Up(),
                                                      _hit, RAY_LENGTH, ~(1 << DRONE_LAYER)));
        _world->FixedStep(DT);
    }

private:
    Engine _engine;
    PhysicsWorld* _world = nullptr;
    Transform* _transform = nullptr;
    RaycastHit _hit;
};

class BareWorld {
public:
    BareWorld()
        : _dispatcher(&_configuration),
          _world(&_dispatcher, &_broadphase, &_solver, &_configuration),
          _droneShape(btVector3(BODY_SIZE.x, BODY_SIZE.y, BODY_SIZE.z) * 0.5f) {
        _world.setGravity(btVector3(0, -9.81f, 0));
        _world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < STATIC_BOXES; ++i) {
            Vector3 position, size;
            StaticBoxLayout(i, position, size);
            auto shape = std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setFriction(0.6f);
            _world.addCollisionObject(object.get());
            object->setActivationState(ISLAND_SLEEPING);
            _shapes.push_back(std::move(shape));
            _statics.push_back(std::move(object));
        }
        _droneShape.setMargin(0.2f * 0.05f);
        btVector3 inertia(0, 0, 0);
        _droneShape.calculateLocalInertia(BODY_MASS, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(BODY_MASS, nullptr, &_droneShape, inertia);
        info.m_friction = 0.6f;
        info.m_startWorldTransform.setOrigin(btVector3(BODY_START.x, BODY_START.y, BODY_START.z));
        _drone = std::make_unique<btRigidBody>(info);
        _drone->setActivationState(DISABLE_DEACTIVATION);
        _drone->setCcdSweptSphereRadius(0.025f);
        _drone->setCcdMotionThreshold(0.025f);
        _world.addRigidBody(_drone.get(), DRONE_GROUP, btBroadphaseProxy::AllFilter);
        for (int i = 0; i < WARM_UP_STEPS; ++i) Step();
    }
    ~BareWorld() {
        _world.removeRigidBody(_drone.get());
        for (auto& object : _statics) _world.removeCollisionObject(object.get());
    }
    void Step() {
        const btTransform& pose = _drone->getWorldTransform();
        for (const Vector3& origin : RAY_ORIGINS) {
            btVector3 from = pose * btVector3(origin.x, origin.y, origin.z);
            btVector3 to = from - pose.getBasis().getColumn(1) * RAY_LENGTH;
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            ray.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~DRONE_GROUP;
            _world.rayTest(from, to, ray);
            benchmark::DoNotOptimize(ray.m_closestHitFraction);
        }
        _world.stepSimulation(DT, 0, DT);
        benchmark::DoNotOptimize(_drone->getWorldTransform());
    }

private:
    static constexpr int DRONE_GROUP = btBroadphaseProxy::CharacterFilter;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    btBoxShape _droneShape;
    std::unique_ptr<btRigidBody> _drone;
    std::vector<std::unique_ptr<btBoxShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
};

void BM_PhysicsStepOurLayer(benchmark::State& state) {
    OurWorld world;
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_PhysicsStepOurLayer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
    BareWorld world;
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

// Both worlds in alternating batches of steps; counters in microseconds per step.
void BM_PhysicsStepInterleaved(benchmark::State& state) {
    constexpr int BATCH = 50;
    OurWorld ours;
    BareWorld bare;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, bareSeconds = 0;
    long long steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < BATCH; ++i) ours.Step();
        auto t1 = Clock::now();
        for (int i = 0; i < BATCH; ++i) bare.Step();
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        steps += BATCH;
    }
    state.counters["our_us"] = oursSeconds / static_cast<double>(steps) * 1e6;
    state.counters["bare_us"] = bareSeconds / static_cast<double>(steps) * 1e6;
    state.counters["ratio"] = oursSeconds / bareSeconds;
}
BENCHMARK(BM_PhysicsStepInterleaved)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
