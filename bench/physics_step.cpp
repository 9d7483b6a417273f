// One fixed step of a small world: a static field of 200 boxes (a ground slab and 199 posts), one dynamic
// body resting on the ground with continuous detection, and four downward rays per step, as the flight model
// casts them. The same world driven by bare Bullet calls runs beside it as the baseline our layer is held to.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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

const Vector3 BODY_START{0, 0.05f, 0};
const Vector3 BODY_SIZE{0.2f, 0.1f, 0.2f};
const Vector3 RAY_ORIGINS[4] = {
    {0.08f, 0.05f, -0.08f}, {0.08f, 0.05f, 0.08f}, {-0.08f, 0.05f, -0.08f}, {-0.08f, 0.05f, 0.08f}};
constexpr float RAY_LENGTH = 0.5f;

void BM_PhysicsStepOurLayer(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::ERROR);
    Engine engine;
    for (int i = 0; i < STATIC_BOXES; ++i) {
        Vector3 position, size;
        StaticBoxLayout(i, position, size);
        GameObject* go = GameObject::Create("Box");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(size);
        go->AddComponent<BoxCollider>();
    }
    GameObject* drone = GameObject::Create("Drone");
    drone->GetTransform()->SetPosition(BODY_START);
    drone->AddComponent<BoxCollider>()->SetSize(BODY_SIZE);
    auto* body = drone->AddComponent<Rigidbody>();
    body->SetMass(0.6f);
    body->SetCollisionDetectionMode(CollisionDetectionMode::CONTINUOUS);
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    Transform* transform = drone->GetTransform();
    RaycastHit hit;
    auto step = [&] {
        for (const Vector3& origin : RAY_ORIGINS)
            benchmark::DoNotOptimize(
                Physics::Raycast(transform->TransformPoint(origin), -transform->Up(), hit, RAY_LENGTH));
        world.FixedStep(DT);
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) step();
    for (auto _ : state) step();
}
BENCHMARK(BM_PhysicsStepOurLayer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);

    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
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
        world.addCollisionObject(object.get());
        object->setActivationState(ISLAND_SLEEPING);
        shapes.push_back(std::move(shape));
        statics.push_back(std::move(object));
    }
    btBoxShape droneShape(btVector3(BODY_SIZE.x, BODY_SIZE.y, BODY_SIZE.z) * 0.5f);
    droneShape.setMargin(0.2f * 0.05f);
    const float mass = 0.6f;
    btVector3 inertia(0, 0, 0);
    droneShape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &droneShape, inertia);
    info.m_friction = 0.6f;
    info.m_startWorldTransform.setOrigin(btVector3(BODY_START.x, BODY_START.y, BODY_START.z));
    btRigidBody drone(info);
    drone.setActivationState(DISABLE_DEACTIVATION);
    drone.setCcdSweptSphereRadius(0.025f);
    drone.setCcdMotionThreshold(0.025f);
    world.addRigidBody(&drone);

    auto step = [&] {
        const btTransform& pose = drone.getWorldTransform();
        for (const Vector3& origin : RAY_ORIGINS) {
            btVector3 from = pose * btVector3(origin.x, origin.y, origin.z);
            btVector3 to = from - pose.getBasis().getColumn(1) * RAY_LENGTH;
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            world.rayTest(from, to, ray);
            benchmark::DoNotOptimize(ray.m_closestHitFraction);
        }
        world.stepSimulation(DT, 0, DT);
        benchmark::DoNotOptimize(drone.getWorldTransform());
    };
    for (int i = 0; i < WARM_UP_STEPS; ++i) step();
    for (auto _ : state) step();
    world.removeRigidBody(&drone);
    for (auto& object : statics) world.removeCollisionObject(object.get());
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
