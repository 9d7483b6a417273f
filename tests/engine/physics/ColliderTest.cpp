/*
 * Tests collider shapes in two ways: by asking for the closest point on a box, sphere, capsule or
 * mesh, and by stepping bodies until they rest on or are stopped by them. The resting tests build
 * scenery and bodies first, step the world a fixed number of times, then compare heights with the
 * top of the surface plus half the body's size. PillarTest runs the same three flights against one
 * pillar built with different colliders. The last test covers a mesh collider placed under a body.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Mesh.h"

namespace nimbrel::testing {
namespace {

using ColliderTest = PhysicsTest;

TEST_F(ColliderTest, ClosestPointOfARotatedScaledBox) {
    GameObject* go = StaticBox("Box", {10, 0, 0}, {2, 4, 6});
    go->GetTransform()->SetEulerAngles({0, 90, 0});
    auto* box = go->GetComponent<BoxCollider>();
    box->SetCenter({0, 0.25f, 0});  // object space: 1 m up after the scale of 4
    // Inside: the point itself.
    ExpectNear(box->ClosestPoint({10.5f, 1, 0}), {10.5f, 1, 0});
    // Turned 90 degrees, the box spans 6 m along world X, 2 m along world Z and y from -1 to 3.
    ExpectNear(box->ClosestPoint({20, 10, 0}), {13, 3, 0});
    // Only z lies outside the box, so x and y come back unchanged and z stops at the face at -1.
    ExpectNear(box->ClosestPoint({10, 0, -5}), {10, 0, -1});
}

TEST_F(ColliderTest, ClosestPointOfSpheresCapsulesAndMeshes) {
    GameObject* ball = GameObject::Create("Ball");
    ball->GetTransform()->SetLocalScale({1, 3, 2});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);  // the largest scale axis makes it 1.5 m
    ExpectNear(sphere->ClosestPoint({10, 0, 0}), {1.5f, 0, 0});

    GameObject* pill = GameObject::Create("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetDirection(2);
    capsule->SetRadius(0.5f);
    // The height includes the round caps: 4 m along z puts the tips at z = -2 and 2, and the
    // straight part between -1.5 and 1.5.
    capsule->SetHeight(4);
    // z = 1 is within the straight part, so the nearest point lies directly above the axis, at the
    // radius of 0.5.
    ExpectNear(capsule->ClosestPoint({0, 5, 1}), {0, 0.5f, 1});
    ExpectNear(capsule->ClosestPoint({0, 0, 9}), {0, 0, 2});

    GameObject* floor = GameObject::Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    ExpectNear(mesh->ClosestPoint({0.2f, 3, 0.2f}), {0.2f, 0, 0.2f});
    // The point lies in the triangle's plane but beyond its edges, so the answer is the corner (1,
    // 0, 0).
    ExpectNear(mesh->ClosestPoint({2, 0, -1}), {1, 0, 0});
}

TEST_F(ColliderTest, ABodyLandsOnEveryKindOfCollider) {
    GameObject* mesh = GameObject::Create("Mesh");
    mesh->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                {0, 2, 1, 0, 3, 2});
    GameObject* pill = GameObject::Create("Pill");
    pill->GetTransform()->SetPosition({20, 0, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(10);
    Rigidbody* onMesh = SphereBody("OnMesh", {0, 2, 0}, 0.25f, true);
    Rigidbody* onPill = BoxBody("OnPill", {20, 2, 0}, {0.5f, 0.5f, 0.5f}, true);
    Steps(100);
    // The ball rests at its radius above the plate at y = 0; the box rests at the capsule radius
    // plus half its own height, 0.5 + 0.25 = 0.75.
    EXPECT_NEAR(onMesh->GetTransform()->Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(onPill->GetTransform()->Position().y, 0.75f, 0.02f);
}

// Level geometry built from meshes: flat plates, closed boxes (scaled, as map content scales them) and a
// turned box. Boxes and spheres dropped on each must come to rest on top.
TEST_F(ColliderTest, BoxesAndSpheresComeToRestOnMeshFloors) {
    const std::vector<Vector3> plate = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The winding makes the cross product of each triangle's first two edges point up, toward the
    // falling bodies.
    const std::vector<int> plateTriangles = {0, 2, 1, 0, 3, 2};
    // A unit cube around its centre, faces wound outwards.
    const std::vector<Vector3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                       {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                       {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    const std::vector<int> cubeTriangles = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                            3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    struct Floor {
        const char* name;
        bool isCube;
        Vector3 position, scale, euler;
        float top;  // world height of the top face under the drop point
    };
    // The top is the centre height plus half the y scale for cubes: -0.5 + 0.5 = 0 and 0 + 1 = 1.
    // Floors stand 30 m apart in x, and the widest reaches 10 m from its centre, so they never
    // overlap.
    const Floor floors[] = {
        {"Plate", false, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0},
        {"RaisedPlate", false, {30, 2, 0}, {2, 1, 2}, {0, 0, 0}, 2},
        {"Cube", true, {60, -0.5f, 0}, {10, 1, 10}, {0, 0, 0}, 0},
        {"TurnedCube", true, {90, 0, 0}, {10, 2, 10}, {0, 45, 0}, 1},
    };
    struct Drop {
        Rigidbody* box;
        Rigidbody* ball;
        float top;
        const char* name;
    };
    std::vector<Drop> drops;
    for (const Floor& f : floors) {
        GameObject* go = GameObject::Create(f.name);
        go->GetTransform()->SetPosition(f.position);
        go->GetTransform()->SetLocalScale(f.scale);
        go->GetTransform()->SetEulerAngles(f.euler);
        auto* mesh = go->AddComponent<MeshCollider>();
        ASSERT_TRUE(f.isCube ? mesh->SetMesh(cube, cubeTriangles) : mesh->SetMesh(plate, plateTriangles));
        // Moves from the floor's origin to its top face, so all bodies start with their centres 2
        // m above the surface whatever the floor's position.
        Vector3 above = f.position + Vector3{0, f.top - f.position.y, 0};
        drops.push_back(
            {BoxBody(std::string(f.name) + "Box", above + Vector3{-1.5f, 2, 0}, {0.5f, 0.5f, 0.5f}, true),
             SphereBody(std::string(f.name) + "Ball", above + Vector3{1.5f, 2, 0}, 0.25f, true), f.top,
             f.name});
    }
    Steps(150);
    for (const Drop& d : drops) {
        // Box and ball share one expected height because half the box's 0.5 m edge equals the
        // ball's 0.25 m radius.
        EXPECT_NEAR(d.box->GetTransform()->Position().y, d.top + 0.25f, 0.02f) << d.name;
        EXPECT_NEAR(d.ball->GetTransform()->Position().y, d.top + 0.25f, 0.02f) << d.name;
        // The height alone could match while a body is still bouncing or sliding, so its speed
        // must be near zero too.
        EXPECT_LT(d.box->Velocity().Magnitude(), 0.05f) << d.name;
        EXPECT_LT(d.ball->Velocity().Magnitude(), 0.05f) << d.name;
    }
}

// Chooses the pillar's collider: a BoxCollider, a MeshCollider marked convex, or one left as a
// bare triangle surface.
enum class Pillar { BOX, CONVEX_MESH, SHELL_MESH };

// Thin bodies (a drone's 5 cm frame, continuous detection) dropped on and flown at 30 m/s into a pillar;
// each must end outside it and not below its foot.
class PillarTest : public PhysicsTest {
protected:
    // Builds the pillar, launches three drones in the same world and checks where they end. Scaled
    // by {2, 4, 2} around y = 2, the pillar has radius 1 and stands from y = 0 to 4; the box
    // variant has its side faces at the same distance of 1.
    void ExpectThinFastBodiesStayOutside(Pillar kind) {
        std::shared_ptr<Mesh> cylinder = Mesh::CreateCylinder(0.5f, 1.0f, 20);
        std::vector<int> triangles(cylinder->Indices().begin(), cylinder->Indices().end());
        GameObject* pillar = GameObject::Create("Pillar");
        pillar->GetTransform()->SetPosition({0, 2, 0});
        pillar->GetTransform()->SetLocalScale({2, 4, 2});
        if (kind == Pillar::BOX) {
            pillar->AddComponent<BoxCollider>();
        } else {
            auto* mesh = pillar->AddComponent<MeshCollider>();
            mesh->SetConvex(kind == Pillar::CONVEX_MESH);
            ASSERT_TRUE(mesh->SetMesh(cylinder->Vertices(), triangles));
        }
        struct Run {
            const char* name;
            Vector3 start, velocity;
            bool gravity;
            Rigidbody* body = nullptr;
        };
        // At 30 m/s a drone covers 0.6 m per step, three times the width of its 0.2 m frame. The
        // clipping run is offset to z = 0.9, so it meets the round side at a glancing angle near x
        // = -0.44.
        Run runs[] = {
            {"dropped on top", {-0.2f, 8, 0}, {0, 0, 0}, true},
            {"flying into the side", {-10, 2, 0}, {30, 0, 0}, false},
            {"clipping the side", {-10, 2, 0.9f}, {30, 0, 0}, false},
        };
        for (Run& run : runs) {
            GameObject* drone = GameObject::Create("Drone");
            drone->GetTransform()->SetPosition(run.start);
            run.body = drone->AddComponent<Rigidbody>();
            run.body->SetUseGravity(run.gravity);
            run.body->SetCollisionDetectionMode(CollisionDetectionMode::CONTINUOUS);
            // StaticBox sets the world position after parenting, so run.start puts the frame
            // exactly on the drone's origin.
            StaticBox("Frame", run.start, {0.2f, 0.05f, 0.2f}, drone->GetTransform());
            StaticBox("Arm", run.start + Vector3{0.1f, 0, 0.1f}, {0.2f, 0.05f, 0.05f}, drone->GetTransform());
            run.body->SetVelocity(run.velocity);
        }
        Steps(150);
        for (const Run& run : runs) {
            const Vector3 p = run.body->GetTransform()->Position();
            const float fromAxis = Vector3{p.x, 0, p.z}.Magnitude();
            // Outside means more than 1 m from the vertical axis or above the top at y = 4.
            EXPECT_TRUE(fromAxis > 1 || p.y > 4) << run.name << " ends at " << p;
            // No ground is built here, so nothing would catch a drone that slips off the pillar.
            EXPECT_GT(p.y, -1) << run.name << " ends at " << p;
        }
    }
};

TEST_F(PillarTest, ThinFastBodiesStayOutsideABoxPillar) {
    ExpectThinFastBodiesStayOutside(Pillar::BOX);
}

TEST_F(PillarTest, ThinFastBodiesStayOutsideAConvexMeshPillar) {
    ExpectThinFastBodiesStayOutside(Pillar::CONVEX_MESH);
}

// A shell has no inside: a thin body that gets past a triangle within a step would be pushed on through, so
// the continuous sweep has to stop it at the surface.
TEST_F(PillarTest, ThinFastBodiesStayOutsideAShellMeshPillar) {
    ExpectThinFastBodiesStayOutside(Pillar::SHELL_MESH);
}

TEST_F(ColliderTest, MeshCollidersUnderABodyAreLeftOutWithAWarning) {
    // The capture has to exist before the colliders are built, since the warning is logged while
    // that happens.
    LogCapture log;
    GameObject* root = GameObject::Create("Cart");
    root->AddComponent<Rigidbody>();
    GameObject* child = GameObject::Create("Hull", root->GetTransform());
    auto* mesh = child->AddComponent<MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    EXPECT_EQ(mesh->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(log.Contains("static scenery only"));
    // The mesh must not fall back to being scenery either: it belongs neither to the body nor to
    // the static set.
    EXPECT_EQ(World().StaticColliderCount(), 0);
}

}  // namespace
}  // namespace nimbrel::testing
