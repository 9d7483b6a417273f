// Trigger and collision reports, compound bodies and the layer collision matrix.
#include "engine/physics/PhysicsFixture.h"

#include <array>

namespace nimbrel::testing {
namespace {

using ContactsTest = PhysicsTest;

constexpr int GROUND = 8;
constexpr int GHOST = 9;

TEST_F(ContactsTest, ABodyCrossingATriggerBoxEntersOnceAndExitsOnce) {
    GameObject* gate = StaticBox("Gate", {0, 0, 0}, {1, 2, 0.4f});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<ContactRecorder>();
    Rigidbody* drone = SphereBody("Drone", {0, 0, -2}, 0.2f);
    auto* droneLog = drone->GetGameObject()->AddComponent<ContactRecorder>();
    drone->SetVelocity({0, 0, 5});
    Steps(40);  // 4 m: from z = -2 to z = 2
    EXPECT_EQ(gateLog->Changes(), (std::vector<std::string>{"trigger enter Drone", "trigger exit Drone"}));
    EXPECT_EQ(droneLog->Changes(), (std::vector<std::string>{"trigger enter Gate", "trigger exit Gate"}));
    // About (0.4 + 0.4) m of overlap at 0.1 m per step.
    EXPECT_GE(gateLog->Count("trigger stay"), 5);
    EXPECT_LE(gateLog->Count("trigger stay"), 9);
    // A trigger never pushes.
    EXPECT_NEAR(drone->Velocity().z, 5, 1e-5f);
    EXPECT_EQ(droneLog->Count("collision"), 0);
}

TEST_F(ContactsTest, CollisionReportsTellWhichColliderTouchedAndWhichWay) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Rigidbody* crate = BoxBody("Crate", {0, 0.6f, 0}, Vector3::One(), true);
    auto* crateLog = crate->GetGameObject()->AddComponent<ContactRecorder>();
    Steps(30);
    ASSERT_GE(crateLog->Count("collision enter"), 1);
    EXPECT_EQ(crateLog->Lines.front(), "collision enter Ground by Crate");
    EXPECT_EQ(groundLog->Lines.front(), "collision enter Crate by Ground");
    EXPECT_GT(crateLog->Count("collision stay"), 10);
    const Collision& hit = crateLog->Collisions.front();
    ASSERT_GT(hit.ContactCount, 0);
    ExpectNear(hit.GetContact(0).Normal, {0, 1, 0}, 1e-3f);  // away from the ground, into the crate
    EXPECT_EQ(hit.OtherRigidbody, nullptr);
    EXPECT_EQ(hit.OtherGameObject, ground);
    EXPECT_LT(hit.RelativeVelocity.y, 0.0f) << "the ground approaches the crate from below";
    ExpectNear(groundLog->Collisions.front().GetContact(0).Normal, {0, -1, 0}, 1e-3f);

    crate->SetVelocity({0, 20, 0});
    Steps(10);
    EXPECT_EQ(crateLog->Changes().back(), "collision exit Ground by Crate");
    EXPECT_EQ(crateLog->Collisions.back().ContactCount, 0);
}

TEST_F(ContactsTest, TheLayerMatrixStopsContactsAndTriggerReports) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->SetLayer(GROUND);
    GameObject* zone = StaticBox("Zone", {0, -2, 0}, {5, 1, 5});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->SetLayer(GROUND);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    Rigidbody* ghost = BoxBody("Ghost", {0, 1, 0}, Vector3::One(), true);
    ghost->GetGameObject()->SetLayer(GHOST);
    auto* ghostLog = ghost->GetGameObject()->AddComponent<ContactRecorder>();
    Physics::IgnoreLayerCollision(GHOST, GROUND);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GROUND, GHOST));
    Steps(60);
    EXPECT_LT(ghost->GetTransform()->Position().y, -3.0f) << "fell through the ground";
    EXPECT_TRUE(ghostLog->Lines.empty());
    EXPECT_TRUE(zoneLog->Lines.empty());

    // Collisions back on: the next crate lands.
    Physics::IgnoreLayerCollision(GHOST, GROUND, false);
    Rigidbody* crate = BoxBody("Crate", {3, 1, 0}, Vector3::One(), true);
    crate->GetGameObject()->SetLayer(GHOST);
    Steps(60);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.02f);
}

TEST_F(ContactsTest, ABodyPlacedWhileKinematicStandsOnTheGroundOnceDynamicAgain) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* drone = BoxBody("Drone", {0, 10, 0}, {0.2f, 0.1f, 0.2f}, true);
    Steps(2);
    // Held, placed resting on the ground and released, as a repositioning does.
    drone->SetIsKinematic(true);
    drone->SetPosition({3, 0.05f, 0});
    drone->SetVelocity(Vector3::Zero());
    Steps(12);
    drone->SetIsKinematic(false);
    Steps(50);
    EXPECT_NEAR(drone->GetTransform()->Position().y, 0.05f, 0.02f);
}

TEST_F(ContactsTest, ChildCollidersJoinTheBodyAndKeepTheirOwnLayersAndReports) {
    // A drone-like body: a frame part below the root, a skid part on a layer that ignores the ground, and a
    // trigger part.
    GameObject* root = GameObject::Create("Drone");
    root->GetTransform()->SetPosition({0, 2, 0});
    auto* body = root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<ContactRecorder>();
    GameObject* frame = StaticBox("Frame", {0, 2, 0}, {1, 0.2f, 1}, root->GetTransform());
    auto* frameLog = frame->AddComponent<ContactRecorder>();
    GameObject* skid = StaticBox("Skid", {0, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, root->GetTransform());
    skid->SetLayer(GHOST);
    GameObject* sensor = StaticBox("Sensor", {2, 2.5f, 0}, {0.3f, 0.3f, 0.3f}, root->GetTransform());
    sensor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<ContactRecorder>();
    EXPECT_EQ(frame->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
    EXPECT_EQ(sensor->GetComponent<BoxCollider>()->AttachedRigidbody(), body);
    EXPECT_EQ(World().StaticColliderCount(), 0);

    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->SetLayer(GROUND);
    Physics::IgnoreLayerCollision(GHOST, GROUND);
    StaticBox("Beam", {2, 0.6f, 0}, {0.1f, 0.1f, 5});  // only the sensor reaches it, and passes through
    body->SetUseGravity(true);
    Steps(100);

    // The frame rests on the ground; the skid hangs through it.
    EXPECT_NEAR(frame->GetTransform()->Position().y, 0.1f, 0.02f);
    EXPECT_LT(skid->GetTransform()->Position().y, 0.0f);
    EXPECT_EQ(frameLog->Changes(), std::vector<std::string>{"collision enter Ground by Frame"});
    // The trigger part entered the beam, and says so as itself; the body's object hears both.
    EXPECT_EQ(sensorLog->Changes(), std::vector<std::string>{"trigger enter Beam"});
    EXPECT_EQ(rootLog->Changes(),
              (std::vector<std::string>{"trigger enter Beam", "collision enter Ground by Frame"}));
    // Its own body's parts never count.
    for (auto& line : sensorLog->Lines) EXPECT_EQ(line.find("Frame"), std::string::npos) << line;
}

TEST_F(ContactsTest, CollidersMoveBetweenBodiesAndScenery) {
    GameObject* crate = StaticBox("Crate", {0, 3, 0}, Vector3::One());
    BoxCollider* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(World().StaticColliderCount(), 1);
    auto* body = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(box->AttachedRigidbody(), body);
    EXPECT_EQ(World().StaticColliderCount(), 0);
    Steps(10);
    EXPECT_LT(crate->GetTransform()->Position().y, 3.0f);
    body->SetEnabled(false);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_EQ(World().StaticColliderCount(), 1);
    const float y = crate->GetTransform()->Position().y;
    Steps(10);
    EXPECT_EQ(crate->GetTransform()->Position().y, y);

    // A static collider moved by code is found where it now is.
    crate->GetTransform()->SetPosition({0, 10, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::Down(), hit));
    EXPECT_NEAR(hit.Point.y, 10.5f, 1e-3f);

    Destroy(crate);
    Steps(1);
    EXPECT_EQ(World().StaticColliderCount(), 0);
    EXPECT_FALSE(Physics::Raycast({0, 20, 0}, Vector3::Down()));
}

TEST_F(ContactsTest, SceneryAndPartsMovedByCodeAreFoundWhereTheyNowAre) {
    GameObject* site = GameObject::Create("Site");
    GameObject* post = StaticBox("Post", {0, 1, 0}, {1, 2, 1}, site->GetTransform());
    auto topAt = [](Vector3 x) {
        RaycastHit hit;
        return Physics::Raycast(x + Vector3(0, 50, 0), Vector3::Down(), hit, 100) ? hit.Point.y : -1.0f;
    };
    Steps(1);
    EXPECT_NEAR(topAt({0, 0, 0}), 2, 1e-3f);
    site->GetTransform()->SetPosition({5, 0, 0});  // the parent moves; the post goes with it
    Steps(1);
    EXPECT_NEAR(topAt({0, 0, 0}), -1, 1e-3f);
    EXPECT_NEAR(topAt({5, 0, 0}), 2, 1e-3f);
    site->GetTransform()->SetLocalScale({1, 2, 1});  // rescaled: the post stands from 0 to 4
    Steps(1);
    EXPECT_NEAR(topAt({5, 0, 0}), 4, 1e-3f);
    post->GetTransform()->SetLocalPosition({0, 2, 0});
    site->GetTransform()->SetPosition({6, 0, 0});  // two moves before one step
    Steps(1);
    EXPECT_NEAR(topAt({6, 0, 0}), 6, 1e-3f);

    // A body's part moved by code moves within the body.
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform()->SetPosition({20, 0, 0});
    cart->AddComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* mast = StaticBox("Mast", {20, 1, 0}, {0.2f, 2, 0.2f}, cart->GetTransform());
    Steps(1);
    EXPECT_NEAR(topAt({20, 0, 0}), 2, 1e-3f);
    mast->GetTransform()->SetLocalPosition({0, 3, 0});
    Steps(1);
    EXPECT_NEAR(topAt({20, 0, 0}), 4, 1e-3f);
    EXPECT_NEAR(cart->GetTransform()->Position().y, 0, 1e-6f);
    // Scenery re-parented under a body becomes one of its parts.
    post->GetTransform()->SetParent(cart->GetTransform());
    Steps(1);
    EXPECT_EQ(post->GetComponent<BoxCollider>()->AttachedRigidbody(), cart->GetComponent<Rigidbody>());
    EXPECT_EQ(World().StaticColliderCount(), 0);
}

// The body's parts are left unresolved while it flies; a move of anything between a part and the body must
// still reach the part's place in the body.
TEST_F(ContactsTest, PartsMovedThroughTheirMountsWhileTheBodyFliesMoveWithinTheBody) {
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform()->SetPosition({0, 0, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* front = GameObject::Create("Front", cart->GetTransform());
    GameObject* back = GameObject::Create("Back", cart->GetTransform());
    back->GetTransform()->SetLocalPosition({0, 0, -2});
    GameObject* mast = StaticBox("Mast", {0, 1, 0}, {0.2f, 2, 0.2f}, front->GetTransform());
    auto topAt = [&](float z) {
        RaycastHit hit;
        const Vector3 at = cart->GetTransform()->Position() + Vector3(0, 50, z);
        return Physics::Raycast(at, Vector3::Down(), hit, 100) ? hit.Point.y : -1.0f;
    };
    body->SetVelocity({1, 0, 0});
    Steps(3);
    ASSERT_NEAR(topAt(0), 2, 1e-3f);
    front->GetTransform()->SetLocalPosition({0, 1, 0});  // the mount rises, the mast with it
    Steps(1);
    EXPECT_NEAR(topAt(0), 3, 1e-3f);
    Steps(2);
    mast->GetTransform()->SetParent(back->GetTransform(), false);  // to the other mount, same local pose
    Steps(1);
    EXPECT_NEAR(topAt(0), -1, 1e-3f);
    EXPECT_NEAR(topAt(-2), 2, 1e-3f);
    Steps(2);
    back->GetTransform()->SetLocalScale({1, 2, 1});
    Steps(1);
    EXPECT_NEAR(topAt(-2), 4, 1e-3f);
}

// Destroys whatever enters it.
class Shredder : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Destroy(other->GetGameObject()); }
};

// Counts every report its object hears into storage the test owns, so the count outlives the object.
class ReportCounter : public Component {
public:
    int* Heard = nullptr;

    void OnTriggerEnter(Collider*) override { ++*Heard; }
    void OnTriggerStay(Collider*) override { ++*Heard; }
    void OnTriggerExit(Collider*) override { ++*Heard; }
    void OnCollisionEnter(const Collision&) override { ++*Heard; }
    void OnCollisionStay(const Collision&) override { ++*Heard; }
    void OnCollisionExit(const Collision&) override { ++*Heard; }
};

TEST_F(ContactsTest, ReportsSurviveCallbacksThatDestroyEitherSide) {
    GameObject* pit = StaticBox("Pit", {0, 0, 0}, {4, 1, 4});
    pit->GetComponent<BoxCollider>()->SetIsTrigger(true);
    pit->AddComponent<Shredder>();
    auto* pitLog = pit->AddComponent<ContactRecorder>();
    std::array<int, 3> heard{};
    for (int i = 0; i < 3; ++i) {
        Rigidbody* body = SphereBody("Ball" + std::to_string(i), {static_cast<float>(i) - 1, 0, 0}, 0.3f);
        body->GetGameObject()->AddComponent<ReportCounter>()->Heard = &heard[static_cast<size_t>(i)];
    }
    Steps(1);
    // Whichever side hears first, each ball enters once and the pit's later components still hear it.
    EXPECT_EQ(pitLog->Count("trigger enter"), 3);
    for (int count : heard) EXPECT_LE(count, 1);
    Steps(3);
    EXPECT_EQ(World().BodyCount(), 0);
    EXPECT_EQ(pitLog->Lines.size(), 3u) << "no stay or exit for destroyed objects";
}

}  // namespace
}  // namespace nimbrel::testing
