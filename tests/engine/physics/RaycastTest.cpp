#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Mesh.h"

namespace nimbrel::testing {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, FindsTheFirstSolidColliderWithPointNormalAndDistance) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* wall = StaticBox("Wall", {5, 1, 0}, {1, 2, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -10, 0}, hit));  // not unit length
    EXPECT_EQ(hit.HitCollider->GetGameObject(), ground);
    EXPECT_NEAR(hit.Distance, 3, 1e-3f);
    ExpectNear(hit.Point, {0, 0, 0}, 1e-3f);
    ExpectNear(hit.Normal, {0, 1, 0}, 1e-4f);
    EXPECT_EQ(hit.HitTransform(), ground->GetTransform());
    EXPECT_EQ(hit.HitRigidbody(), nullptr);

    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject(), wall);
    EXPECT_NEAR(hit.Distance, 4.5f, 1e-3f);
    ExpectNear(hit.Normal, {-1, 0, 0}, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {-1, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::Zero()));
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, Vector3::Down(), 0));
}

TEST_F(RaycastTest, IgnoresTriggersAndTheColliderTheRayStartsIn) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* gate = StaticBox("Gate", {0, 2, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    StaticBox("Shell", {0, 5, 0}, {2, 2, 2});
    RaycastHit hit;
    // From inside the shell, down through the trigger, onto the ground.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Ground");
    EXPECT_NEAR(hit.Distance, 5, 1e-3f);
    // From above, the shell is hit on its top face.
    ASSERT_TRUE(Physics::Raycast({0, 9, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Shell");
    EXPECT_NEAR(hit.Distance, 3, 1e-3f);
    // Starting exactly on the shell's top face counts as starting inside it.
    ASSERT_TRUE(Physics::Raycast({0, 6, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Ground");
    EXPECT_NEAR(hit.Distance, 6, 1e-3f);
}

TEST_F(RaycastTest, FiltersByTheQueryMaskOnlyEvenForLayersThatCollideWithNothing) {
    constexpr int LIFT = 10, BODY = 11;
    // A body whose thin plate part collides with nothing, as the drone's lift plate does.
    GameObject* root = GameObject::Create("Drone");
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* frame = StaticBox("Frame", {0, 0, 0}, {0.2f, 0.05f, 0.2f}, root->GetTransform());
    frame->SetLayer(BODY);
    GameObject* plate = StaticBox("LiftBody", {0, 0, 0}, {0.25f, 0.035f, 0.25f}, root->GetTransform());
    plate->SetLayer(LIFT);
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(layer, LIFT);
    StaticBox("Ground", {0, -1.5f, 0}, {20, 1, 20});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, Vector3::Down(), hit, 2, 1 << LIFT));
    EXPECT_EQ(hit.HitCollider->GetGameObject(), plate);
    EXPECT_NEAR(hit.Distance, 2 - 0.0175f, 1e-3f);
    EXPECT_EQ(hit.HitRigidbody(), root->GetComponent<Rigidbody>());
    // Everything but the body's own layer: the plate still counts unless it is left out too.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, Vector3::Down(), hit, 10, ~(1 << BODY)));
    EXPECT_EQ(hit.HitCollider->GetGameObject(), plate);
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, Vector3::Down(), hit, 10, ~((1 << BODY) | (1 << LIFT))));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Ground");
    // Rays from inside the body (a motor) pass through its own parts.
    ASSERT_TRUE(Physics::Raycast({0.05f, 0, 0}, Vector3::Down(), hit, 10, Physics::ALL_LAYERS));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Ground");
    EXPECT_NEAR(hit.Distance, 1, 1e-3f);
}

// Each ray is aimed at a chosen point on a chosen face, so the answer is known without solving anything.
TEST_F(RaycastTest, RayHitsOnBoxesAreExactForAnySizeAndTurn) {
    struct Case {
        const char* name;
        Vector3 size, euler;
        Vector3 face;     // outward face normal in the box's frame
        Vector3 onFace;   // point on that face, as a share of the half extents
        Vector3 tilt;     // added to the reversed face normal to slant the ray
        float distance;   // from the ray's origin to the face
        bool partOfBody;  // one of two parts of a rigid body instead of scenery
    };
    const Case cases[] = {
        {"huge top", {2000, 2000, 2000}, {0, 0, 0}, {0, 1, 0}, {0.3f, 1, -0.2f}, {0, 0, 0}, 50, false},
        {"huge slanted side",
         {2000, 2000, 2000},
         {0, 0, 0},
         {1, 0, 0},
         {1, 0.1f, 0.4f},
         {0, 0.7f, 0.4f},
         30,
         false},
        {"huge turned",
         {2000, 2000, 2000},
         {0, 30, 0},
         {0, 0, -1},
         {-0.2f, 0.5f, -1},
         {0.3f, 0, 0},
         80,
         false},
        {"huge from afar",
         {2000, 2000, 2000},
         {0, 10, 0},
         {0, 1, 0},
         {0.5f, 1, 0.5f},
         {0.6f, 0, 0.2f},
         900,
         false},
        {"unit turned", {1, 1, 1}, {20, 35, 10}, {1, 0, 0}, {1, 0.5f, -0.5f}, {0, 0.4f, 0.3f}, 3, false},
        {"flat plate", {2, 0.05f, 1}, {0, 45, 0}, {0, -1, 0}, {0.8f, -1, 0.8f}, {0.5f, 0, -0.5f}, 1, false},
        {"small turned",
         {0.1f, 0.1f, 0.1f},
         {40, -25, 70},
         {0, 0, 1},
         {0.6f, -0.6f, 1},
         {0.6f, 0.6f, 0},
         0.5f,
         false},
        {"thin edge-on",
         {0.25f, 0.035f, 0.25f},
         {5, 0, 5},
         {0, 1, 0},
         {0.9f, 1, 0.9f},
         {0.8f, 0, 0.8f},
         2,
         false},
        {"body part",
         {0.2f, 0.05f, 0.2f},
         {10, 60, -15},
         {0, 1, 0},
         {0.5f, 1, -0.7f},
         {0.3f, 0, 0.2f},
         1.5f,
         true},
        {"small body part",
         {0.1f, 0.1f, 0.1f},
         {30, 0, 30},
         {-1, 0, 0},
         {-1, 0.4f, 0.4f},
         {0, 0.5f, 0.5f},
         0.7f,
         true},
    };
    int layer = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++layer;  // the scenery boxes overlap; each ray sees only its own
        // Bodies stand clear of everything, or contacts would push them.
        const Vector3 position = c.partOfBody ? Vector3{3, 1, 1100.0f + 10.0f * layer} : Vector3{3, 1, -2};
        GameObject* go = nullptr;
        if (c.partOfBody) {
            GameObject* root = GameObject::Create("Body");
            root->GetTransform()->SetPosition(position - Vector3{0.3f, 0, 0});
            root->AddComponent<Rigidbody>()->SetUseGravity(false);
            StaticBox("Other part", position - Vector3{0.6f, 0, 0}, {0.1f, 0.1f, 0.1f}, root->GetTransform());
            go = StaticBox("Box", position, c.size, root->GetTransform());
        } else {
            go = StaticBox("Box", position, c.size);
        }
        go->GetTransform()->SetEulerAngles(c.euler);
        go->SetLayer(layer);
        Steps(1);
        const Quaternion turn = go->GetTransform()->Rotation();
        const Vector3 expectedPoint = position + turn * Vector3::Scale(c.onFace, c.size * 0.5f);
        const Vector3 expectedNormal = turn * c.face;
        const Vector3 direction = (turn * (c.tilt - c.face)).Normalized();
        const float along = -Vector3::Dot(direction, expectedNormal);
        const Vector3 origin = expectedPoint - direction * (c.distance / along);

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, direction, hit, 2000, 1 << layer));
        EXPECT_EQ(hit.HitCollider->GetGameObject(), go);
        ExpectNear(hit.Point, expectedPoint, 1e-3f);
        EXPECT_NEAR(hit.Distance, (expectedPoint - origin).Magnitude(), 1e-3f);
        EXPECT_LT(Vector3::Angle(hit.Normal, expectedNormal), 0.1f) << hit.Normal << " vs " << expectedNormal;
    }
}

TEST_F(RaycastTest, HitsStaticTriangleMeshesFromEitherSide) {
    GameObject* go = GameObject::Create("Terrain");
    go->GetTransform()->SetPosition({0, 1, 0});
    auto* mesh = go->AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.Distance, 4, 1e-3f);
    ExpectNear(hit.Normal, {0, 1, 0}, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({1, -5, 1}, Vector3::Up(), hit));
    ExpectNear(hit.Normal, {0, -1, 0}, 1e-4f);  // the normal faces the ray

    LogCapture log;
    EXPECT_FALSE(mesh->SetMesh({{0, 0, 0}}, {0, 0, 1}));
    EXPECT_TRUE(log.Contains("outside its 1 vertices"));
    EXPECT_EQ(mesh->TriangleCount(), 2);
}

TEST_F(RaycastTest, ConvexMeshesAreSolidsThatRaysStartingInsidePassThrough) {
    std::shared_ptr<Mesh> cylinder = Mesh::CreateCylinder(0.5f, 1.0f, 20);
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->GetTransform()->SetPosition({0, 2, 0});
    pillar->GetTransform()->SetLocalScale({2, 4, 2});
    auto* mesh = pillar->AddComponent<MeshCollider>();
    mesh->SetConvex(true);
    ASSERT_TRUE(
        mesh->SetMesh(cylinder->Vertices(), {cylinder->Indices().begin(), cylinder->Indices().end()}));
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 9, 0.2f}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider, mesh);
    EXPECT_NEAR(hit.Distance, 5, 2e-3f);
    ExpectNear(hit.Normal, {0, 1, 0}, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, Vector3::Right(), hit));
    EXPECT_NEAR(hit.Distance, 4, 2e-3f);  // the 20-sided hull touches the circle on the x axis
    // From inside, through the pillar onto the ground.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject()->Name(), "Ground");
    EXPECT_NEAR(hit.Distance, 3, 1e-3f);
    ExpectNear(mesh->ClosestPoint({0.2f, 3, 0.1f}), {0.2f, 3, 0.1f});
    ExpectNear(mesh->ClosestPoint({0, 9, 0}), {0, 4, 0}, 1e-3f);
}

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

// A ray aimed at one known collider can test it alone; the answer must be the world query's own whenever
// nothing else is in the way.
TEST_F(RaycastTest, OneColliderAloneAnswersAsTheWorldQueryDoes) {
    GameObject* drone = GameObject::Create("Drone");
    drone->GetTransform()->SetPositionAndRotation({3, 4, -2}, Quaternion::Euler(20, 35, -10));
    auto* body = drone->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* plate = StaticBox("LiftBody", {3, 4, -2}, {0.25f, 0.035f, 0.25f}, drone->GetTransform());
    plate->GetTransform()->SetLocalRotation(Quaternion::Identity());
    GameObject* pillar = StaticBox("Pillar", {-6, 2, 5}, {1, 4, 1.5f});
    pillar->GetTransform()->SetRotation(Quaternion::Euler(0, 30, 0));
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetPosition({8, 1, 8});
    ball->AddComponent<SphereCollider>()->SetRadius(0.7f);
    body->SetAngularVelocity({0.4f, 1.1f, -0.3f});
    body->SetVelocity({2, 0, 1});
    Steps(5);
    struct Case {
        GameObject* target;
        Vector3 offset;  // the ray starts here, relative to the target, and points at it
    };
    const Case cases[] = {
        {plate, {2, 0, 0}},    {plate, {-1.2f, 1.5f, 0.3f}}, {plate, {0.1f, -2, 0.2f}},
        {pillar, {0, 0, 6}},   {pillar, {4, 3, -1}},         {ball, {0, 5, 0}},
        {ball, {-3, 0.2f, 1}}, {plate, {0.01f, 0, 0}},  // starts inside: passes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target->Name() + " from " + std::to_string(c.offset.x) + "," +
                     std::to_string(c.offset.y));
        const Vector3 centre = c.target->GetTransform()->Position();
        const Vector3 from = centre + c.offset;
        RaycastHit world, alone;
        const bool inWorld = Physics::Raycast(from, -c.offset, world, 10);
        const auto* collider = c.target->GetComponent<Collider>();
        ASSERT_EQ(collider->Raycast(from, -c.offset, alone, 10), inWorld);
        if (!inWorld) continue;
        ASSERT_EQ(world.HitCollider, collider);
        EXPECT_EQ(alone.HitCollider, collider);
        EXPECT_NEAR(alone.Distance, world.Distance, 1e-5f);
        ExpectNear(alone.Point, world.Point, 1e-5f);
        ExpectNear(alone.Normal, world.Normal, 1e-5f);
    }
    // Too short a ray, a trigger, and a disabled collider are never hit.
    RaycastHit hit;
    const Vector3 top = pillar->GetTransform()->Position() + Vector3(0, 10, 0);
    EXPECT_FALSE(pillar->GetComponent<Collider>()->Raycast(top, Vector3::Down(), hit, 7.9f));
    EXPECT_TRUE(pillar->GetComponent<Collider>()->Raycast(top, Vector3::Down(), hit, 8.1f));
    ball->GetComponent<Collider>()->SetIsTrigger(true);
    EXPECT_FALSE(ball->GetComponent<Collider>()->Raycast({8, 5, 8}, Vector3::Down(), hit, 10));
    pillar->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(pillar->GetComponent<Collider>()->Raycast(top, Vector3::Down(), hit, 10));
}

// A false answer lets a caller skip its rays, so it must never be given where a ray could hit.
TEST_F(RaycastTest, BoundsCheckSaysNoOnlyWhereNoRayCanHit) {
    constexpr int IGNORED = 12;
    StaticBox("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject* roof = StaticBox("Roof", {0, 20, 0}, {4, 1, 4});
    roof->SetLayer(IGNORED);
    GameObject* gate = StaticBox("Gate", {10, 5, 0}, {4, 4, 1});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform()->SetPosition({-10, 8, 0});
    cart->AddComponent<BoxCollider>();
    cart->AddComponent<Rigidbody>()->SetUseGravity(false);
    Steps(1);
    const int mask = ~(1 << IGNORED);
    struct Case {
        Vector3 min, max;
        bool expected;
    };
    const Case cases[] = {
        {{-1, 0.3f, -1}, {1, 0.6f, 1}, false},         // just above the ground
        {{-1, -0.1f, -1}, {1, 0.6f, 1}, true},         // reaching it
        {{-1, 19, -1}, {1, 19.8f, 1}, false},          // into the roof, whose layer the query ignores
        {{9, 4, -1}, {11, 6, 1}, false},               // inside the trigger gate
        {{-10.2f, 8, -0.2f}, {-9.8f, 9, 0.2f}, true},  // touching the body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min.y);
        EXPECT_EQ(Physics::CheckBounds(c.min, c.max, mask), c.expected);
        if (c.expected) continue;
        // And indeed no ray within the box hits.
        for (float x : {c.min.x, c.max.x})
            for (float z : {c.min.z, c.max.z})
                EXPECT_FALSE(Physics::Raycast({x, c.max.y, z}, Vector3::Down(), c.max.y - c.min.y, mask));
    }
}

}  // namespace
}  // namespace nimbrel::testing
