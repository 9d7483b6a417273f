// The flight model and flight controller on an assembled drone: signs, flight-mode rules, gravity, pause, and
// the guards against data that would otherwise give NaN.
#include <cmath>
#include <tuple>

#include "content/Layers.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "drone/FlightHarness.h"
#include "drone/electronics/FlightController.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/Sensors.h"
#include "drone/electronics/SpeedController.h"
#include "drone/physics/HighSpeedCollision.h"
#include "drone/physics/WindPhysic.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

constexpr float HOVERISH = 1300.0f;

RDFlightController* Fc(const Drone& d) {
    return dynamic_cast<RDFlightController*>(d.Physic->FlightController());
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Positive roll, pitch and yaw sticks roll right, pitch the nose down and yaw right.
TEST_F(FlightTest, SticksTurnTheDroneTheWayThePilotMeans) {
    const struct {
        const char* axis;
        float roll, pitch, yaw;
    } cases[] = {{"roll", 200, 0, 0}, {"pitch", 0, 200, 0}, {"yaw", 0, 0, 200}};
    for (const auto& c : cases) {
        Drone d = Launch(DroneFlightMode::ACRO, HOVERISH);
        d.Sticks(c.roll, c.pitch, c.yaw, HOVERISH);
        Steps(10);
        const Transform* t = d.Root->GetTransform();
        if (c.roll != 0) {
            EXPECT_GT(d.RollRate(), 100.0f);
            EXPECT_LT(t->Right().y, -0.1f) << "the right side goes down";
        }
        if (c.pitch != 0) {
            EXPECT_GT(d.PitchRate(), 100.0f);
            EXPECT_LT(t->Forward().y, -0.1f) << "the nose goes down";
        }
        if (c.yaw != 0) {
            EXPECT_GT(d.YawRate(), 50.0f);
            EXPECT_GT(t->Forward().x, 0.05f) << "the nose turns towards +X";
        }
        Remove(d);
    }
}

TEST_F(FlightTest, DisarmedDroneGetsNoCommandsAndFreezesItsControllers) {
    Drone d = Launch(DroneFlightMode::ACRO, HOVERISH);
    d.Sticks(100, 100, 100, HOVERISH);
    Steps(5);
    RDFlightController* fc = Fc(d);
    d.Receiver->OnArmStateUpdateCallback(false);
    Steps(1);
    const float roll = fc->_roll.Output, pitch = fc->_pitch.Output, reset = fc->_roll.reset;
    Steps(5);
    EXPECT_EQ(d.Receiver->Roll, 0.0f);
    EXPECT_EQ(d.Receiver->Pitch, 0.0f);
    EXPECT_EQ(d.Receiver->Yaw, 0.0f);
    EXPECT_EQ(d.Receiver->Throttle, 1000.0f);
    for (auto* esc : {fc->RearRight, fc->FrontRight, fc->RearLeft, fc->FrontLeft})
        EXPECT_EQ(esc->Value, 0.0f);
    EXPECT_EQ(fc->_roll.Output, roll);
    EXPECT_EQ(fc->_pitch.Output, pitch);
    EXPECT_EQ(fc->_roll.reset, reset);
}

TEST_F(FlightTest, FlightModeRules) {
    Drone d = Launch(DroneFlightMode::ANGLE, HOVERISH);
    RDFlightController* fc = Fc(d);
    DroneSettingsProfile* profile = d.Physic->MutablePhysicsProfile();

    // Angle: the sticks name an attitude; above hover throttle the loop outputs are divided and kept.
    d.Sticks(250, -500, 0, HOVERISH);
    fc->CalculateRates(STEP, d.Receiver);
    EXPECT_FLOAT_EQ(fc->TargetRoll, 22.5f);
    EXPECT_FLOAT_EQ(fc->TargetPitch, -45.0f);
    fc->TargetThrottle = 1750;
    fc->_roll.Output = 30;
    fc->MixerRefresh(STEP);
    EXPECT_FLOAT_EQ(fc->_roll.Output, 10.0f);
    fc->TargetThrottle = 1125;
    fc->_roll.Output = 30;
    fc->MixerRefresh(STEP);
    EXPECT_FLOAT_EQ(fc->_roll.Output, 30.0f);

    // Acro: the sticks go through the rate curves and the outputs are left alone.
    profile->FlightMode = DroneFlightMode::ACRO;
    d.Sticks(500, 0, 0, HOVERISH);
    fc->CalculateRates(STEP, d.Receiver);
    EXPECT_NEAR(fc->TargetRoll, 666.667f, 0.01f);
    fc->TargetThrottle = 1750;
    fc->_roll.Output = 30;
    fc->MixerRefresh(STEP);
    EXPECT_FLOAT_EQ(fc->_roll.Output, 30.0f);

    // Horizon: past 495 the axis is rate-controlled on its own; at 495 both axes level themselves.
    profile->FlightMode = DroneFlightMode::HORIZON;
    d.Sticks(496, 100, 0, HOVERISH);
    fc->CalculateRates(STEP, d.Receiver);
    const float pitchIntegral = fc->_pitch.IntegralTerm, yawReset = fc->_yaw.reset,
                rollReset = fc->_roll.reset;
    fc->CalculatePIDs(STEP);
    EXPECT_NE(fc->_roll.reset, rollReset);
    EXPECT_EQ(fc->_pitch.IntegralTerm, pitchIntegral);
    EXPECT_EQ(fc->_yaw.reset, yawReset);
    d.Sticks(495, 100, 0, HOVERISH);
    fc->CalculateRates(STEP, d.Receiver);
    EXPECT_FLOAT_EQ(fc->TargetRoll, 495.0f / 500.0f * 45.0f);
    const float pitchBefore = fc->_pitch.CurrentPreviousFrame;
    d.Physic->GetAccelerometerSensor()->pitch = 3.0f;
    fc->CalculatePIDs(STEP);
    EXPECT_NE(fc->_pitch.CurrentPreviousFrame, pitchBefore);

    // Any other mode value: yaw and throttle targets keep their values.
    profile->FlightMode = static_cast<DroneFlightMode>(7);
    fc->TargetYaw = 12;
    fc->TargetThrottle = 1234;
    d.Sticks(0, 0, 500, 2000);
    fc->CalculateRates(STEP, d.Receiver);
    EXPECT_EQ(fc->TargetYaw, 12.0f);
    EXPECT_EQ(fc->TargetThrottle, 1234.0f);
}

TEST_F(FlightTest, MotorsOffFallsAtOnePointFourG) {
    Drone d = Spawn({0, 30, 0});
    d.Receiver->OnArmStateUpdateCallback(false);
    Steps(3);
    Release(d);
    Steps(1);
    const float v0 = d.Body->Velocity().y;
    Steps(10);
    const float a = (v0 - d.Body->Velocity().y) / (10 * STEP);
    EXPECT_NEAR(a, 1.4f * 9.81f, 0.01f * 13.734f);
    EXPECT_NEAR(Physics::Gravity().y, -9.81f, 1e-6f);
}

TEST_F(FlightTest, PauseFreezesTheDroneAndResumeRestoresItsVelocities) {
    Drone d = Launch(DroneFlightMode::ACRO, 1600);
    d.Sticks(150, 80, 40, 1600);
    Steps(20);
    const Vector3 v = d.Body->Velocity(), w = d.Body->AngularVelocity();
    ApplicationManager::OnGamePaused.Invoke();
    const Vector3 p = d.Body->Position();
    Steps(25);
    EXPECT_EQ(d.Body->Position(), p);
    ApplicationManager::OnGameUnaused.Invoke();
    EXPECT_EQ(d.Body->Velocity(), v);
    EXPECT_EQ(d.Body->AngularVelocity(), w);
}

// The pause freezes the flight controller with the body: a drone paused mid-turn and held with centred sticks
// resumes with the integrals and outputs it had, and then settles as an unpaused drone would.
TEST_F(FlightTest, PauseLeavesTheControllerAsItWas) {
    for (DroneFlightMode mode : {DroneFlightMode::ACRO, DroneFlightMode::ANGLE}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Drone d = Launch(mode, HOVERISH, false);
        d.Sticks(0, 0, 300, HOVERISH);
        Seconds(1);
        ASSERT_GT(d.YawRate(), 50.0f);
        RDFlightController* fc = Fc(d);
        d.Sticks(0, 0, 0, HOVERISH);
        ApplicationManager::OnGamePaused.Invoke();
        const PIDController roll = fc->_roll, pitch = fc->_pitch, yaw = fc->_yaw;
        const float mixed[] = {fc->MixerOutputRearRight, fc->MixerOutputFrontRight, fc->MixerOutputRearLeft,
                               fc->MixerOutputFrontLeft};
        Seconds(5);
        ApplicationManager::OnGameUnaused.Invoke();
        for (const auto& [name, before, after] :
             {std::tuple{"roll", &roll, &fc->_roll}, std::tuple{"pitch", &pitch, &fc->_pitch},
              std::tuple{"yaw", &yaw, &fc->_yaw}}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(after->Output, before->Output);
            EXPECT_EQ(after->reset, before->reset);
            EXPECT_EQ(after->IntegralTerm, before->IntegralTerm);
            EXPECT_EQ(after->lastError, before->lastError);
            EXPECT_EQ(after->CurrentPreviousFrame, before->CurrentPreviousFrame);
        }
        EXPECT_EQ(fc->MixerOutputRearRight, mixed[0]);
        EXPECT_EQ(fc->MixerOutputFrontRight, mixed[1]);
        EXPECT_EQ(fc->MixerOutputRearLeft, mixed[2]);
        EXPECT_EQ(fc->MixerOutputFrontLeft, mixed[3]);
        Seconds(2);
        EXPECT_LT(std::fabs(d.YawRate()), 5.0f);
        Remove(d);
    }
}

TEST_F(FlightTest, GroundEffectNearTheFloorAndNeverFromTheDronesOwnPlate) {
    Drone high = Spawn({0, 3, 0});
    high.Sticks(0, 0, 0, HOVERISH);
    Steps(3);
    EXPECT_FLOAT_EQ(high.Physic->GroundEffectFactor(), 1.0f);
    Remove(high);

    // Motors mounted above the lift plate: their rays start outside it and must still not take it for ground.
    nlohmann::ordered_json frame = nlohmann::ordered_json::parse(ReadDataFile("Parts/Frame/Frame5inch.json"));
    for (const char* pose :
         {"ParRearRightMotor", "ParFrontRightMotor", "ParRearLeftMotor", "ParFrontLeftMotor"})
        frame[pose]["Position"]["y"] = 0.03f;
    WriteDataFile("Parts/Frame/Frame5inch.json", frame.dump());
    Drone raised = Spawn({5, 3, 0});
    Steps(3);
    EXPECT_FLOAT_EQ(raised.Physic->GroundEffectFactor(), 1.0f);
    Remove(raised);

    Drone low = Spawn({0, 0.1f - 0.03f, 0});
    Steps(3);
    // Motors level 0.1 m over flat ground with reach 0.5 and strength 0.4: 0.8 x 2 x 0.4 + 1.
    EXPECT_NEAR(low.Physic->GroundEffectFactor(), 1.64f, 0.01f);
}

struct ProfileEdit {
    const char* Case;
    const char* Key;
    const char* Value;
};

class FlightModelGuards : public FlightTest, public ::testing::WithParamInterface<ProfileEdit> {};

// Values the profile may hold that the formulas would turn into NaN or into an out-of-range key.
TEST_P(FlightModelGuards, DragStaysFinite) {
    const ProfileEdit& edit = GetParam();
    std::string profile = ReadDataFile("PhysicProfiles/Default.json");
    const std::string key = Str("\"", edit.Key, "\": ");
    const size_t at = profile.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t end = profile.find_first_of(",\n", at + key.size());
    profile.replace(at + key.size(), end - at - key.size(), edit.Value);
    WriteDataFile("PhysicProfiles/Default.json", profile);

    Drone d = Launch(DroneFlightMode::ANGLE, 1800);
    d.Sticks(0, 300, 0, 1800);
    Seconds(3);
    const AnimationCurve& curve = d.Physic->GetWindPhysic()->AnimationCurveWindDragMultiplier;
    for (int i = 1; i < curve.Length(); ++i) EXPECT_GT(curve[i].Time, curve[i - 1].Time);
    for (float kmh : {0.0f, 50.0f, 150.0f, 400.0f}) EXPECT_TRUE(std::isfinite(curve.Evaluate(kmh))) << kmh;
    EXPECT_TRUE(std::isfinite(d.Physic->GetWindPhysic()->Drag));
    EXPECT_TRUE(Finite(d.Body->Position()));
    EXPECT_TRUE(Finite(d.Body->Velocity()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightModelGuards,
                         ::testing::Values(ProfileEdit{"NoDragCeiling", "MaxDragValue", "0"},
                                           ProfileEdit{"FlatDragShape", "BeginAirDrag", "0"},
                                           ProfileEdit{"CeilingBelowZero", "ExtraDragMaxSpeed", "-10"},
                                           ProfileEdit{"NoReducer", "MaxReducer", "0"},
                                           ProfileEdit{"NoSpeedSpacing", "MaxSpeedValue", "0"}),
                         [](const auto& info) { return std::string(info.param.Case); });

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

class HighSpeedGuardTest : public DroneTest {};

// A fast body whose path crossed a surface during the step is put 0.25 m back along its path at a tenth of
// its speed; race gates and the drone's own layers are not surfaces.
TEST_F(HighSpeedGuardTest, StepsBackThroughThinWalls) {
    const struct {
        const char* Case;
        float kmh;
        int wallLayer;
        bool stepsBack;
    } cases[] = {
        {"at the limit", 50.0f, 0, false},
        {"above the limit", 60.0f, 0, true},
        {"race gate", 60.0f, Layers::RACE_GATES, false},
    };
    for (const auto& c : cases) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(c.wallLayer);
        wall->GetTransform()->SetPosition({0.0f, 20.0f, 0.5f});
        wall->AddComponent<BoxCollider>()->SetSize({4.0f, 4.0f, 0.02f});
        GameObject* body = GameObject::Create("Fast");
        body->GetTransform()->SetPosition({0.0f, 20.0f, 0.0f});
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
        auto* guard = body->AddComponent<HighSpeedCollision>();
        guard->_previousFrame_position = {0.0f, 20.0f, 0.0f};
        Steps(1);
        rb->SetPosition({0.0f, 20.0f, 1.0f});
        rb->SetVelocity({0.0f, 0.0f, c.kmh / 3.6f});
        guard->FixedUpdate();
        if (c.stepsBack) {
            EXPECT_NEAR(rb->Position().z, 0.75f, 1e-4f) << c.Case;
            EXPECT_NEAR(rb->Velocity().z, c.kmh / 36.0f, 1e-4f) << c.Case;
        } else {
            EXPECT_NEAR(rb->Position().z, 1.0f, 1e-4f) << c.Case;
            EXPECT_NEAR(rb->Velocity().z, c.kmh / 3.6f, 1e-4f) << c.Case;
        }
        Destroy(wall);
        Destroy(body);
        Steps(1);
    }
}

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

// The lift ray finds the drone's plate although that layer collides with nothing; a miss keeps the last push
// direction, and a slow drone casts from the world origin.
TEST_F(DroneTest, LiftRayHitsTheOwnPlateAndKeepsItsLastDirection) {
    // Nose down 30 degrees, moving level: the ray from 2 m ahead meets the plate's top face at 60 degrees, so
    // the push points along the body's forward axis minus its up axis.
    Drone d = Spawn({0, 5, 0});
    d.Body->SetRotation(Quaternion::Euler(30, 0, 0));
    Steps(1);
    WindPhysic* wind = d.Physic->GetWindPhysic();
    ASSERT_NE(wind->LiftBody(), nullptr);
    const Transform* t = d.Root->GetTransform();
    const Vector3 push = wind->LiftEffect({0.0f, 0.0f, 11.0f}, 20000, 20000, 20000, 20000);
    ASSERT_NE(wind->hit.HitCollider, nullptr);
    EXPECT_EQ(wind->hit.HitCollider->GetTransform(), wind->LiftBody());
    const Vector3 expected = t->Forward() - t->Up();
    EXPECT_LT((wind->resultVector - expected).Magnitude(), 0.1f);
    EXPECT_GT(push.Magnitude(), 0.0f);

    const Vector3 kept = wind->resultVector;
    wind->LiftEffect({0.0f, 0.0f, 0.2f}, 0, 0, 0, 0);
    EXPECT_EQ(wind->speedVectorPosition, Vector3::Zero());
    EXPECT_EQ(wind->resultVector, kept);
}

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

// The receiver follows the stick pipeline's arm and flight-mode switches.
TEST_F(DroneTest, ReceiverFollowsTheArmAndFlightModeSwitches) {
    Drone d = Spawn({0, 5, 0});
    EXPECT_TRUE(d.Receiver->IsArmed());
    JoystickManager::OnFlightModeChanged.Invoke(2);
    EXPECT_EQ(d.Physic->PhysicsProfile()->FlightMode, DroneFlightMode::HORIZON);
    JoystickManager::OnArmStateUpdate.Invoke(false);
    EXPECT_FALSE(d.Receiver->IsArmed());
    d.Sticks(300, 300, 300, 1700);
    Steps(1);
    EXPECT_EQ(d.Receiver->Roll, 0.0f);
    EXPECT_EQ(d.Receiver->Throttle, 1000.0f);
    JoystickManager::OnArmStateUpdate.Invoke(true);
    EXPECT_TRUE(d.Receiver->IsArmed());
}

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

// The propeller picture fades and turns with the motor's speed; a clockwise motor's blades are mirrored. Each
// motor's sound starts after its own short random delay and follows the rpm.
TEST_F(DroneTest, MotorSoundAndPropellerPictureFollowTheMotor) {
    Drone d = Spawn({0, 5, 0}, DroneFlightMode::ACRO, false);
    for (int i = 0; i < 4; ++i) {
        auto* motor = dynamic_cast<RDMotor*>(d.Assembler->Modules()[13 + i]);
        ASSERT_NE(motor->audioSourceMotor, nullptr);
        EXPECT_FALSE(motor->audioSourceMotor->IsPlaying());
        EXPECT_GE(motor->SoundStartDelayFrames(), 1);
        EXPECT_LE(motor->SoundStartDelayFrames(), 10);
    }
    Steps(2);
    d.Sticks(0, 0, 0, 1600);
    Steps(10);
    for (int i = 0; i < 4; ++i) {
        auto* motor = dynamic_cast<RDMotor*>(d.Assembler->Modules()[13 + i]);
        ASSERT_NE(motor, nullptr);
        EXPECT_TRUE(motor->audioSourceMotor->IsPlaying());
        EXPECT_GT(motor->audioSourceMotor->Volume(), 0.0f);
        EXPECT_FLOAT_EQ(motor->audioSourceMotor->Volume(), motor->SoundVolume());
        EXPECT_LT(motor->PropellerAlpha(), 0.9f);
        EXPECT_FLOAT_EQ(motor->_propellerRenderer->GetMaterial()->GetColor().a, motor->PropellerAlpha());
        EXPECT_EQ(motor->_propellerTransform->LocalScale().x, motor->CounterClock ? 1.0f : -1.0f);
        EXPECT_EQ(motor->PropRotationSpeed() > 0, motor->CounterClock);
    }
}

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

// The flight mode comes from the applied drone settings at load and again whenever settings are applied.
TEST_F(DroneTest, FlightModeFollowsTheAppliedDroneSettings) {
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    settings->DroneSettings().FlightMode = 1;
    Drone d = Spawn({0, 5, 0}, DroneFlightMode::ACRO, false);
    Steps(2);
    EXPECT_EQ(d.Physic->PhysicsProfile()->FlightMode, DroneFlightMode::ANGLE);
    settings->DroneSettings().FlightMode = 2;
    SettingsManager::OnSettingsApplied.Invoke();
    EXPECT_EQ(d.Physic->PhysicsProfile()->FlightMode, DroneFlightMode::HORIZON);
}

}  // namespace
}  // namespace nimbrel::testing

namespace nimbrel::testing {
namespace {

// The flight step is the hot path: once flying, a frame with its physics step allocates nothing.
TEST_F(FlightTest, SteadyFlightAllocatesNothing) {
    Drone d = Launch(DroneFlightMode::ACRO, 1500);
    d.Sticks(120, -80, 60, 1500);
    Steps(50);
    AllocationScope scope;
    Steps(100);
    EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
}  // namespace nimbrel::testing
