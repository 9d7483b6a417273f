#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"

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
    capsule->SetHeight(4);
    ExpectNear(capsule->ClosestPoint({0, 5, 1}), {0, 0.5f, 1});
    ExpectNear(capsule->ClosestPoint({0, 0, 9}), {0, 0, 2});

    GameObject* floor = GameObject::Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    ExpectNear(mesh->ClosestPoint({0.2f, 3, 0.2f}), {0.2f, 0, 0.2f});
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
    EXPECT_NEAR(onMesh->GetTransform()->Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(onPill->GetTransform()->Position().y, 0.75f, 0.02f);
}

TEST_F(ColliderTest, MeshCollidersUnderABodyAreLeftOutWithAWarning) {
    LogCapture log;
    GameObject* root = GameObject::Create("Cart");
    root->AddComponent<Rigidbody>();
    GameObject* child = GameObject::Create("Hull", root->GetTransform());
    auto* mesh = child->AddComponent<MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    EXPECT_EQ(mesh->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(log.Contains("static scenery only"));
    EXPECT_EQ(World().StaticColliderCount(), 0);
}

}  // namespace
}  // namespace nimbrel::testing
