// The fixed step runs 50 times a second: once warmed up it must not touch the heap.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace nimbrel::testing {
namespace {

std::atomic<int64_t> g_bulletAllocations{0};
void* CountingAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* memory) {
    std::free(memory);
}

// Counts reports without building any text.
class ReportCounter : public Component {
public:
    int Collisions = 0, Triggers = 0;
    void OnCollisionStay(const Collision&) override { ++Collisions; }
    void OnTriggerStay(Collider*) override { ++Triggers; }
};

class StepAllocationTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
    }
    void TearDown() override {
        PhysicsTest::TearDown();
        btAlignedAllocSetCustom(nullptr, nullptr);
    }
};

TEST_F(StepAllocationTest, ASteadyStepWithContactsTriggersAndRaysAllocatesNothing) {
    StaticBox("Ground", {0, -0.5f, 0}, {50, 1, 50})->AddComponent<ReportCounter>();
    for (int i = 0; i < 20; ++i)
        StaticBox("Post" + std::to_string(i), {i * 2.0f - 20, 1, 8}, {0.5f, 2, 0.5f});
    GameObject* zone = StaticBox("Zone", {0, 0.5f, 0}, {6, 2, 6});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<ReportCounter>();
    Rigidbody* crate = BoxBody("Crate", {0, 0.5f, 0}, Vector3::One(), true);
    crate->SetCollisionDetectionMode(CollisionDetectionMode::CONTINUOUS);
    auto* crateLog = crate->GetGameObject()->AddComponent<ReportCounter>();
    // A thin fast two-part body (a compound, like the drone) thrown at the first post every step, so the
    // continuous sweep runs each time.
    Rigidbody* dart = BoxBody("Dart", {-23, 1, 8}, {0.2f, 0.05f, 0.2f}, true);
    StaticBox("DartArm", {-22.9f, 1, 8.1f}, {0.2f, 0.05f, 0.05f}, dart->GetTransform());
    dart->SetUseGravity(false);
    dart->SetCollisionDetectionMode(CollisionDetectionMode::CONTINUOUS);
    auto throwDart = [&] {
        dart->GetTransform()->SetPosition({-21.0f, 1, 8});
        dart->SetVelocity({40, 0, 0});
    };
    // A kinematic body carried by its transform every step, with a part below its object.
    GameObject* ghost = GameObject::Create("Ghost");
    ghost->AddComponent<Rigidbody>()->SetIsKinematic(true);
    StaticBox("GhostFrame", {0, 0, 0}, {0.3f, 0.1f, 0.3f}, ghost->GetTransform());
    float angle = 0;
    auto moveGhost = [&] {
        angle += 0.05f;
        ghost->GetTransform()->SetPositionAndRotation({10 * std::cos(angle), 3, 10 * std::sin(angle)},
                                                      Quaternion::Euler(0, angle * Mathf::RAD2DEG, 0));
    };
    PhysicsWorld& world = World();
    RaycastHit hit;
    // Warm-up: Bullet sizes its pools and the ray stack on first use.
    for (int i = 0; i < 50; ++i) {
        moveGhost();
        throwDart();
        Physics::Raycast({0, 3, 0}, Vector3::Down(), hit, 5);
        Steps(1);
    }
    crateLog->Collisions = crateLog->Triggers = 0;

    AllocationScope scope;
    const int64_t bulletBefore = g_bulletAllocations.load();
    for (int i = 0; i < 100; ++i) {
        moveGhost();
        throwDart();
        crate->AddForceAtPosition({0, 0.5f, 0}, crate->GetTransform()->TransformPoint({0.5f, 0, 0}));
        for (float x : {-0.3f, -0.1f, 0.1f, 0.3f}) Physics::Raycast({x, 3, 0}, Vector3::Down(), hit, 5);
        world.FixedStep(STEP);
    }
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(g_bulletAllocations.load() - bulletBefore, 0);
    // The ghost's part went where the transform took it.
    ASSERT_TRUE(
        Physics::Raycast(ghost->GetTransform()->Position() + Vector3(0, 5, 0), Vector3::Down(), hit, 10));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "GhostFrame");
    // Stopped at the post's face (x = -20.25), not beyond it.
    EXPECT_LT(dart->GetTransform()->Position().x, -20.25f);
    EXPECT_EQ(crateLog->Collisions, 100);
    EXPECT_EQ(crateLog->Triggers, 100);
}

}  // namespace
}  // namespace nimbrel::testing
