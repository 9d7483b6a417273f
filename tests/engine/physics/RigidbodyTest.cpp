#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/PhysicsFixture.h"

namespace nimbrel::testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FreeFallMatchesHalfGTSquaredWithinOneStepOfIntegrationError) {
    Rigidbody* body = SphereBody("Ball", {0, 100, 0}, 0.5f, true);
    const int n = 50;
    Steps(n);
    const float g = 9.81f, t = n * STEP;
    const float fallen = 100 - body->GetTransform()->Position().y;
    // Semi-implicit Euler falls g dt^2 n (n + 1) / 2: half a step's worth of velocity ahead of the exact
    // curve.
    EXPECT_NEAR(fallen, g * STEP * STEP * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(fallen, 0.5f * g * t * t, 0.5f * g * t * STEP + 1e-3f);
    EXPECT_NEAR(body->Velocity().y, -g * t, 1e-3f);
    EXPECT_NEAR(body->GetTransform()->Position().x, 0, 1e-6f);

    Physics::SetGravity({0, -20, 0});
    Steps(1);
    EXPECT_NEAR(body->Velocity().y, -g * t - 20 * STEP, 1e-3f);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -20, 0));
}

TEST_F(RigidbodyTest, AccelerationModeIgnoresMassAndForceModeDoesNot) {
    Rigidbody* light = SphereBody("Light", {0, 0, 0}, 0.5f);
    Rigidbody* heavy = SphereBody("Heavy", {10, 0, 0}, 0.5f);
    heavy->SetMass(4);
    for (Rigidbody* body : {light, heavy}) body->AddForce({0, -14, 0}, ForceMode::ACCELERATION);
    Steps(1);
    EXPECT_NEAR(light->Velocity().y, -14 * STEP, 1e-5f);
    EXPECT_NEAR(heavy->Velocity().y, -14 * STEP, 1e-5f);
    for (Rigidbody* body : {light, heavy}) body->AddForce({8, 0, 0});
    Steps(1);
    EXPECT_NEAR(light->Velocity().x, 8 * STEP, 1e-5f);
    EXPECT_NEAR(heavy->Velocity().x, 2 * STEP, 1e-5f);
    // Impulses and velocity changes land at the next step, at once.
    light->AddForce({0, 0, 3}, ForceMode::IMPULSE);
    heavy->AddForce({0, 0, 3}, ForceMode::VELOCITY_CHANGE);
    EXPECT_EQ(light->Velocity().z, 0.0f);
    Steps(1);
    EXPECT_NEAR(light->Velocity().z, 3, 1e-5f);
    EXPECT_NEAR(heavy->Velocity().z, 3, 1e-5f);
}

TEST_F(RigidbodyTest, ForceAtAnOffsetPointTurnsTheBodyTheWayOurAxesSay) {
    // Pushing the right side up rolls left (+Z); pushing it forward yaws the nose left (-Y).
    struct {
        Vector3 force;
        Vector3 expectedSpin;
    } cases[] = {
        {{0, 10, 0}, {0, 0, 1}},
        {{0, 0, 10}, {0, -1, 0}},
    };
    for (auto& c : cases) {
        Engine fresh;
        Rigidbody* body = BoxBody("Body", Vector3::Zero());
        body->AddForceAtPosition(c.force, {1, 0, 0});
        fresh.RunFrames(5, STEP);
        Vector3 spin = body->AngularVelocity().Normalized();
        ExpectNear(spin, c.expectedSpin, 1e-4f);
        if (c.expectedSpin.z > 0) {
            EXPECT_GT(body->GetTransform()->Right().y, 0.0f) << "right side rises";
        } else {
            EXPECT_LT(body->GetTransform()->Forward().x, 0.0f) << "nose turns left";
        }
    }
}

TEST_F(RigidbodyTest, InertiaComesFromTheBoxOfTheFrame) {
    EXPECT_EQ(Rigidbody::BoxInertia(12, {1, 2, 3}), Vector3(13, 10, 5));
    Rigidbody* body = BoxBody("Drone", Vector3::Zero(), {0.2f, 0.05f, 0.2f});
    body->SetMass(0.6f);
    ExpectNear(body->InertiaBoxSize(), {0.2f, 0.05f, 0.2f}, 1e-5f);  // the colliders' bounds by default
    body->SetInertiaBoxSize({0.3f, 0.1f, 0.3f});
    ExpectNear(body->InertiaTensor(), Rigidbody::BoxInertia(0.6f, {0.3f, 0.1f, 0.3f}), 1e-9f);
    // A torque about Y spins it by torque / moment.
    body->AddTorque({0, 0.01f, 0});
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().y, 0.01f / body->InertiaTensor().y * STEP / (1 + 0.05f * STEP),
                1e-4f);
}

TEST_F(RigidbodyTest, RotationLocksActAboutTheBodysAxesAndPositionLocksAlongTheWorlds) {
    // Facing +X with every lock but rotation X: only pitch, which is now about world Z, is free.
    Rigidbody* body = BoxBody("Drone", Vector3::Zero());
    body->GetTransform()->SetEulerAngles({0, 90, 0});
    body->SetConstraints(110);
    body->SetAngularDrag(0);
    body->AddTorque({0, 0, 1});
    body->AddTorque({1, 0, 0});
    body->AddForce({5, 5, 5});
    Steps(3);
    Vector3 w = body->AngularVelocity();
    EXPECT_GT(std::fabs(w.z), 0.1f) << "pitch about the body's X axis is free";
    EXPECT_NEAR(w.x, 0, 1e-6f) << "roll about the body's Z axis is locked";
    EXPECT_NEAR(w.y, 0, 1e-6f);
    ExpectNear(body->GetTransform()->Position(), Vector3::Zero(), 1e-6f);
    // An assigned spin about a locked axis is dropped as well.
    body->SetAngularVelocity({3, 0, 0});
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().x, 0, 1e-6f);

    // The motors push off the centre: a body held at every position still turns under them, about its free
    // axis only, and its centre stays put.
    Rigidbody* held = BoxBody("Held", {20, 0, 0});
    held->GetTransform()->SetEulerAngles({0, 90, 0});
    held->SetConstraints(110);
    held->SetAngularDrag(0);
    held->SetUseGravity(false);
    for (int i = 0; i < 3; ++i) {
        held->AddForceAtPosition({0, 10, 0}, {21, 0, 0});
        held->AddForceAtPosition({0, 0, 10}, {21, 0, 0});
        Steps(1);
    }
    EXPECT_GT(held->AngularVelocity().z, 0.1f) << "thrust on the nose pitches it up";
    EXPECT_NEAR(held->AngularVelocity().y, 0, 1e-6f);
    ExpectNear(held->GetTransform()->Position(), {20, 0, 0}, 1e-6f);

    // Turned 45 degrees with position X locked: a push along the body's right moves it along world Z only.
    Rigidbody* slider = BoxBody("Slider", {10, 0, 0});
    slider->GetTransform()->SetEulerAngles({0, 45, 0});
    slider->SetConstraints(RigidbodyConstraints::FREEZE_POSITION_X | RigidbodyConstraints::FREEZE_ROTATION);
    slider->AddRelativeForce({50, 0, 0});
    Steps(5);
    Vector3 p = slider->GetTransform()->Position();
    EXPECT_NEAR(p.x, 10, 1e-6f);
    EXPECT_LT(p.z, -0.01f);
    EXPECT_NEAR(slider->GetTransform()->EulerAngles().y, 45, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesDiscardForcesAndKeepAssignedVelocities) {
    Rigidbody* body = SphereBody("Drone", {0, 5, 0}, 0.5f, true);
    Steps(5);
    const Vector3 v = body->Velocity();
    const Vector3 w = {0, 2, 0};
    body->SetAngularVelocity(w);
    body->SetIsKinematic(true);
    const Vector3 held = body->GetTransform()->Position();
    body->AddForce({0, 1000, 0});
    body->AddTorque({50, 0, 0});
    body->AddForce({0, 0, 30}, ForceMode::IMPULSE);
    Steps(20);
    ExpectNear(body->GetTransform()->Position(), held, 1e-6f);
    EXPECT_EQ(body->Velocity(), v);
    EXPECT_EQ(body->AngularVelocity(), w);
    body->SetVelocity({1, 2, 3});
    EXPECT_EQ(body->Velocity(), Vector3(1, 2, 3));

    // Back to dynamic: exactly the assigned velocities, and nothing saved up from the discarded forces.
    body->SetUseGravity(false);
    body->SetIsKinematic(false);
    EXPECT_EQ(body->Velocity(), Vector3(1, 2, 3));
    Steps(1);
    ExpectNear(body->Velocity(), {1, 2, 3}, 1e-6f);
    ExpectNear(body->GetTransform()->Position(), held + Vector3(1, 2, 3) * STEP, 1e-5f);
}

TEST_F(RigidbodyTest, AngularDragDividesAndTheMaximumClampsEachStep) {
    Rigidbody* body = SphereBody("Spinner", Vector3::Zero(), 0.5f);
    body->SetAngularDrag(0.5f);
    body->SetAngularVelocity({0, 0, 5});
    Steps(10);
    EXPECT_NEAR(body->AngularVelocity().z, 5 / std::pow(1 + 0.5f * STEP, 10.0f), 1e-4f);

    body->SetAngularDrag(0);
    body->SetAngularVelocity({0, 30, 40});
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().Magnitude(), Rigidbody::DEFAULT_MAX_ANGULAR_VELOCITY, 1e-4f);
    ExpectNear(body->AngularVelocity().Normalized(), {0, 0.6f, 0.8f}, 1e-5f);
    body->SetMaxAngularVelocity(87.266464f);
    body->SetAngularVelocity({0, 0, 80});
    Steps(1);
    EXPECT_NEAR(body->AngularVelocity().z, 80, 1e-4f);
}

TEST_F(RigidbodyTest, PoseWritesApplyAtTheNextStepAndTheTransformFollowsAfterIt) {
    Rigidbody* body = SphereBody("Drone", {0, 0, 0}, 0.5f);
    body->SetVelocity({1, 0, 0});
    body->SetPosition({0, 10, 0});
    EXPECT_EQ(body->Position(), Vector3(0, 10, 0));
    EXPECT_EQ(body->GetTransform()->Position(), Vector3::Zero()) << "the transform waits for the step";
    Steps(1);
    ExpectNear(body->GetTransform()->Position(), {STEP, 10, 0});

    // Code moving the transform teleports the body, keeping its velocity.
    body->GetTransform()->SetPosition({-5, 0, 0});
    ExpectNear(body->Position(), {-5, 0, 0});
    Steps(1);
    ExpectNear(body->GetTransform()->Position(), {-5 + STEP, 0, 0});
    EXPECT_NEAR(body->Velocity().x, 1, 1e-6f);

    body->SetRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    ExpectNear(body->GetTransform()->Forward(), {1, 0, 0});
}

TEST_F(RigidbodyTest, CentreOfMassOffsetsTheTurningPoint) {
    Rigidbody* body = BoxBody("Body", Vector3::Zero());
    body->SetCenterOfMass({0, -0.5f, 0});
    ExpectNear(body->WorldCenterOfMass(), {0, -0.5f, 0});
    // A force through the centre of mass makes no torque.
    body->AddForceAtPosition({1, 0, 0}, {0, -0.5f, 0});
    Steps(1);
    ExpectNear(body->AngularVelocity(), Vector3::Zero(), 1e-6f);
    body->SetAngularVelocity({0, 0, 1});
    Steps(10);
    // Turning about the centre of mass moves the object's origin.
    EXPECT_GT(body->GetTransform()->Position().Magnitude(), 0.01f);
    EXPECT_NEAR((body->GetTransform()->Position() - body->WorldCenterOfMass()).Magnitude(), 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, BodiesNeverFallAsleep) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* body = BoxBody("Crate", {0, 0.5f, 0}, Vector3::One(), true);
    Steps(300);
    EXPECT_NEAR(body->GetTransform()->Position().y, 0.5f, 0.02f);
    body->AddForce({0, 0, 50}, ForceMode::VELOCITY_CHANGE);
    Steps(1);
    EXPECT_GT(body->GetTransform()->Position().z, 0.1f);
}

TEST_F(RigidbodyTest, NonFiniteForcesAreRefusedOnceWithALogLine) {
    LogCapture log;
    Rigidbody* body = SphereBody("Drone", Vector3::Zero(), 0.5f);
    body->AddForce({NAN, 0, 0});
    body->AddTorque({0, INFINITY, 0});
    body->SetVelocity({NAN, 0, 0});
    Steps(1);
    ExpectNear(body->GetTransform()->Position(), Vector3::Zero());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
}

}  // namespace
}  // namespace nimbrel::testing
