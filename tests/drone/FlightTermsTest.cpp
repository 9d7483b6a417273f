// The terms of the flight step pinned to their figures: which loop Horizon runs, prop wash, air grip, the
// accelerometer's velocity term, the airflow after a throttle cut and the drag curve's keys. Each table is
// chosen so that a wrong constant or a swapped operand shows.
#include <cmath>
#include <string>

#include "drone/FlightHarness.h"
#include "drone/electronics/FlightController.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/Sensors.h"
#include "drone/physics/WindPhysic.h"
#include "engine/physics/Physics.h"

namespace nimbrel::testing {
namespace {

RDFlightController* Fc(const Drone& d) {
    return dynamic_cast<RDFlightController*>(d.Physic->FlightController());
}

// Holds the drone kinematic at the given attitude, moving with `velocity` (world, m/s): each step moves it
// by velocity x step, so the speed the flight model measures from positions agrees with the velocity.
void Glide(DroneTest& test, const Drone& d, Quaternion rotation, Vector3 velocity, int steps,
           void (DroneTest::*step)(int)) {
    for (int i = 0; i < steps; ++i) {
        d.Body->SetIsKinematic(true);
        d.Body->SetRotation(rotation);
        d.Root->GetTransform()->SetRotation(rotation);
        d.Body->SetPosition(d.Body->Position() + velocity * STEP);
        d.Body->SetVelocity(velocity);
        (test.*step)(1);
    }
}

class FlightTermsTest : public FlightTest {
protected:
    void GlideSteps(const Drone& d, Quaternion rotation, Vector3 velocity, int steps = 3) {
        Glide(*this, d, rotation, velocity, steps, &FlightTermsTest::Steps);
    }
    // A velocity of `kmh` at `angle` degrees from the drone's up axis, for a level drone.
    static Vector3 AtAngleFromUp(float angle, float kmh) {
        const float r = angle * Mathf::DEG2RAD;
        return Vector3{std::sin(r), std::cos(r), 0.0f} * (kmh / 3.6f);
    }
};

// Each axis's gains differ per flight mode, so a loop run with the wrong mode's gains gives other outputs.
constexpr const char* DISTINCT_PIDS = R"({
    "Acro": {"Pitch": {"P": 31, "I": 11, "D": 2.1, "minMax": {"x": -500, "y": 500}},
             "Roll": {"P": 32, "I": 12, "D": 2.2, "minMax": {"x": -500, "y": 500}},
             "Yaw": {"P": 103, "I": 23, "D": 0.3, "minMax": {"x": -500, "y": 500}}},
    "Angle": {"Pitch": {"P": 4.1, "I": 0.51, "D": 0.41, "minMax": {"x": -500, "y": 500}},
              "Roll": {"P": 4.2, "I": 0.52, "D": 0.42, "minMax": {"x": -500, "y": 500}},
              "Yaw": {"P": 104, "I": 24, "D": 0.4, "minMax": {"x": -500, "y": 500}}},
    "Horizon": {"Pitch": {"P": 5.1, "I": 0.61, "D": 0.51, "minMax": {"x": -500, "y": 500}},
                "Roll": {"P": 5.2, "I": 0.62, "D": 0.52, "minMax": {"x": -500, "y": 500}},
                "Yaw": {"P": 105, "I": 25, "D": 0.5, "minMax": {"x": -500, "y": 500}}}
})";

enum class Rule { NONE, ACRO_RATE, HORIZON_ANGLE, HORIZON_RATE };

// Horizon, first match wins: a roll stick past 495 runs only the roll rate loop with Acro gains, else a pitch
// stick past 495 only the pitch one; else both self-level with Horizon gains and yaw runs its Horizon rate
// loop while the attitude is within the angle limit or the drone is not upside down; else nothing runs.
TEST_F(FlightTermsTest, HorizonRunsTheLoopsItsBranchNames) {
    WriteDataFile("PIDs (Mobile)/Default.json", DISTINCT_PIDS);
    Drone d = Spawn({0, 5, 0}, DroneFlightMode::HORIZON);
    RDFlightController* fc = Fc(d);
    const PIDSettingsProfile& pids = *d.Physic->PidProfile();
    ASSERT_EQ(pids.Horizon.Roll.P, 5.2f);
    GyroscopeSensor* gyro = d.Physic->GetGyroscopeSensor();
    AccelerometerSensor* acc = d.Physic->GetAccelerometerSensor();
    const struct {
        const char* name;
        float rollStick, pitchStick;
        Quaternion attitude;
        Rule roll, pitch, yaw;
    } cases[] = {
        {"roll stick past 495", 496, 200, Quaternion::Identity(), Rule::ACRO_RATE, Rule::NONE, Rule::NONE},
        {"roll stick past -495", -496, 499, Quaternion::Identity(), Rule::ACRO_RATE, Rule::NONE, Rule::NONE},
        {"pitch stick past 495", 495, 496, Quaternion::Identity(), Rule::NONE, Rule::ACRO_RATE, Rule::NONE},
        {"pitch stick past -495", 0, -496, Quaternion::Euler(0, 0, 180), Rule::NONE, Rule::ACRO_RATE,
         Rule::NONE},
        {"near level", 495, -495, Quaternion::Euler(10, 0, -20), Rule::HORIZON_ANGLE, Rule::HORIZON_ANGLE,
         Rule::HORIZON_RATE},
        {"steep but upright", 100, 0, Quaternion::Euler(0, 0, -60), Rule::HORIZON_ANGLE, Rule::HORIZON_ANGLE,
         Rule::HORIZON_RATE},
        {"upside down", 100, 0, Quaternion::Euler(0, 0, 180), Rule::NONE, Rule::NONE, Rule::NONE},
        {"rolled past 90", 0, 0, Quaternion::Euler(0, 0, -120), Rule::NONE, Rule::NONE, Rule::NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.Sticks(c.rollStick, c.pitchStick, 150, 1500);
        gyro->Velocity = {30.0f, -20.0f, 40.0f};
        acc->previousFrame_Velocity = Vector3::Zero();
        acc->Refresh(STEP, Vector3::Zero(), c.attitude * Vector3::Up(), c.attitude);
        fc->CalculateRates(STEP, d.Receiver);
        PIDController roll = fc->_roll, pitch = fc->_pitch, yaw = fc->_yaw;
        const float rates[] = {-gyro->Velocity.z, gyro->Velocity.x, gyro->Velocity.y};
        const float angles[] = {acc->roll, acc->pitch, 0.0f};
        const float targets[] = {fc->TargetRoll, fc->TargetPitch, fc->TargetYaw};
        PIDController* expected[] = {&roll, &pitch, &yaw};
        const Rule rules[] = {c.roll, c.pitch, c.yaw};
        const PIDSettings* acro[] = {&pids.Acro.Roll, &pids.Acro.Pitch, &pids.Acro.Yaw};
        const PIDSettings* horizon[] = {&pids.Horizon.Roll, &pids.Horizon.Pitch, &pids.Horizon.Yaw};
        for (int axis = 0; axis < 3; ++axis) {
            if (rules[axis] == Rule::ACRO_RATE)
                expected[axis]->Refresh(STEP, targets[axis], rates[axis], *acro[axis]);
            else if (rules[axis] == Rule::HORIZON_RATE)
                expected[axis]->Refresh(STEP, targets[axis], rates[axis], *horizon[axis]);
            else if (rules[axis] == Rule::HORIZON_ANGLE)
                expected[axis]->RefreshAngleMode(STEP, targets[axis], angles[axis], *horizon[axis]);
        }
        fc->CalculatePIDs(STEP);
        const PIDController* actual[] = {&fc->_roll, &fc->_pitch, &fc->_yaw};
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_EQ(actual[axis]->Output, expected[axis]->Output);
            EXPECT_EQ(actual[axis]->reset, expected[axis]->reset);
            EXPECT_EQ(actual[axis]->IntegralTerm, expected[axis]->IntegralTerm);
            EXPECT_EQ(actual[axis]->CurrentPreviousFrame, expected[axis]->CurrentPreviousFrame);
        }
    }
}

// Prop wash shakes the gyroscope while the drone sinks into its own wash (velocity more than the threshold
// away from up) with throttle above the mixer floor: amplitude (throttle / 1000 - 1) x strength x km/h.
// Air grip adds up to AirGrip of thrust the more the drone moves against its up axis.
TEST_F(FlightTermsTest, PropWashAndAirGripFollowTheAngleToUp) {
    const struct {
        const char* name;
        float strength, angle, kmh, throttle;
        float noise, grip;
    } cases[] = {
        {"falling flat", 0.5f, 180, 40, 1500, 10.0f, 1.3f},
        {"past the threshold", 0.5f, 130, 40, 1500, 10.0f, 1.0f + 0.3f * 130 / 180},
        {"short of the threshold", 0.5f, 110, 40, 1500, 0.0f, 1.0f + 0.3f * 110 / 180},
        {"throttle at the floor", 0.5f, 180, 40, 1050, 0.0f, 1.3f},
        {"more throttle, slower", 0.5f, 180, 20, 1800, 8.0f, 1.3f},
        {"sideways", 0.5f, 90, 30, 1500, 0.0f, 1.15f},
        {"climbing", 0.5f, 0, 30, 1500, 0.0f, 1.0f},
        {"prop wash off", 0.0f, 180, 40, 1500, 0.0f, 1.3f},
        {"negative strength", -1.0f, 180, 40, 1500, 0.0f, 1.3f},
    };
    Drone d = Spawn({0, 20, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.Physic->MutablePhysicsProfile()->PropWashStrength = c.strength;
        d.Sticks(0, 0, 0, c.throttle);
        GlideSteps(d, Quaternion::Identity(), AtAngleFromUp(c.angle, c.kmh));
        ASSERT_NEAR(d.Physic->Speed(), c.kmh, 0.01f);
        EXPECT_NEAR(d.Physic->GetGyroscopeSensor()->NoisePercentage, c.noise, 1e-3f);
        EXPECT_NEAR(d.Physic->AirGripCalculated(), c.grip, 1e-4f);
    }
}

// The accelerometer's velocity term is the part of the world velocity along the drone's own up axis.
TEST_F(FlightTermsTest, AccelerometerVelocityTermLiesAlongTheDronesUp) {
    const struct {
        const char* name;
        Quaternion attitude;
        Vector3 velocity, along;
    } cases[] = {
        {"level, climbing forward", Quaternion::Identity(), {3, 4, 5}, {0, 4, 0}},
        {"level, falling", Quaternion::Identity(), {0, -5, 0}, {0, -5, 0}},
        {"rolled right 90", Quaternion::Euler(0, 0, -90), {3, 4, 0}, {3, 0, 0}},
        {"nose down 90", Quaternion::Euler(90, 0, 0), {0, 4, 6}, {0, 0, 6}},
        {"at rest", Quaternion::Euler(0, 0, -90), {0, 0, 0}, {0, 0, 0}},
    };
    Drone d = Spawn({0, 20, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlideSteps(d, c.attitude, c.velocity, 1);
        const Vector3 term = d.Physic->GetAccelerometerSensor()->VelocityY();
        EXPECT_LT((term - c.along).Magnitude(), 1e-4f) << term;
        EXPECT_EQ(d.Physic->GetAccelerometerSensor()->Velocity(), c.velocity);
    }
}

// Above 1100 the airflow force follows the propellers (curve of the mean rpm x 4 x multiplier) and pushes
// nothing; at or below it decays by step x reduce time per step and pushes along the down axis the drone had
// at the cut, until the drone has turned more than the ignore angle away from that.
TEST_F(FlightTermsTest, AirflowLingersAfterAThrottleCut) {
    Drone d = Spawn({0, 20, 0});
    Steps(2);
    const DroneSettingsProfile& profile = *d.Physic->PhysicsProfile();
    ASSERT_EQ(profile.AirFlowOnPropsMultiplier, 0.5f);
    ASSERT_EQ(profile.AirFlowOnPropsReduceTime, 2.0f);
    auto meanRpm = [&] {
        return (d.Physic->MMRearRight()->CurrentRpm + d.Physic->MMFrontRight()->CurrentRpm +
                d.Physic->MMRearLeft()->CurrentRpm + d.Physic->MMFrontLeft()->CurrentRpm) /
               4;
    };
    const float decay = 1.0f - STEP * 2.0f;
    struct Step {
        float throttle;
        const char* expected;  // "follows": a x 4 x 0.5 of this step's rpm; "decays": the last value x decay
    };
    const Step steps[] = {{1500, "follows"}, {1101, "follows"}, {1100, "decays"},
                          {1000, "decays"},  {1100, "decays"},  {1101, "follows"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.throttle);
        const float before = d.Physic->AirflowOnPropsForce();
        d.Sticks(0, 0, 0, s.throttle);
        GlideSteps(d, Quaternion::Identity(), Vector3::Zero(), 1);
        const float follows = profile.CurveAirFlowOnProps.Evaluate(meanRpm()) * 4.0f * 0.5f;
        if (std::string(s.expected) == "follows") {
            EXPECT_GT(follows, 0.0f);
            EXPECT_NEAR(d.Physic->AirflowOnPropsForce(), follows, 1e-5f);
        } else {
            EXPECT_NEAR(d.Physic->AirflowOnPropsForce(), before * decay, 1e-5f);
        }
    }

    // The push itself: a drone cut while level and left alone in still air (no gravity, motors off) is
    // pushed down by the decaying force; one turned 40 degrees (past the 30-degree ignore angle) is not, one
    // turned 20 degrees is.
    const struct {
        const char* name;
        float turn;
        bool pushed;
    } turns[] = {{"kept level", 0, true}, {"turned 20", 20, true}, {"turned 40", 40, false}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        d.Sticks(0, 0, 0, 1500);
        GlideSteps(d, Quaternion::Identity(), Vector3::Zero(), 3);
        // Disarmed, so the motors stop and only the airflow pushes; the receiver shows the idle throttle.
        d.Receiver->OnArmStateUpdateCallback(false);
        d.Sticks(0, 0, 0, 1000);
        GlideSteps(d, Quaternion::Identity(), Vector3::Zero(), 1);  // the cut, level
        const float f0 = d.Physic->AirflowOnPropsForce();
        ASSERT_GT(f0, 0.0f);
        Physics::SetGravity(Vector3::Zero());
        const Quaternion turned = Quaternion::Euler(t.turn, 0, 0);
        d.Body->SetRotation(turned);
        d.Root->GetTransform()->SetRotation(turned);
        Release(d);
        Steps(10);
        // The force decays once more per step before it pushes.
        float impulse = 0, f = f0;
        for (int i = 0; i < 10; ++i) impulse += (f *= decay) * STEP;
        const Vector3 pushed = d.Body->Velocity() * d.Body->Mass();
        if (t.pushed)
            EXPECT_NEAR(Vector3::Dot(pushed, turned * Vector3::Down()), impulse, 0.05f * impulse);
        else
            EXPECT_LT(pushed.Magnitude(), 0.02f * impulse);
        Physics::SetGravity({0, -profile.Gravity, 0});
        d.Receiver->OnArmStateUpdateCallback(true);
    }
}

// The drag curve of the published profile, key by key: 51 samples 4 km/h apart up to 180, then 2 km/h apart,
// scaled so the last is MaxDragValue, offset by InitialDrag.
TEST_F(FlightTermsTest, DragCurveKeysOfThePublishedProfile) {
    Drone d = Spawn({0, 20, 0});
    WindPhysic* wind = d.Physic->GetWindPhysic();
    const AnimationCurve& curve = wind->AnimationCurveWindDragMultiplier;
    ASSERT_EQ(curve.Length(), 51);
    const struct {
        int index;
        float time, value;
    } keys[] = {{0, 0, 0.02f},         {1, 4, 0.0279834f},    {25, 100, 0.2197884f},
                {45, 180, 0.3799238f}, {46, 182, 0.3879377f}, {50, 190, 0.42f}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.index);
        EXPECT_FLOAT_EQ(curve[k.index].Time, k.time);
        EXPECT_NEAR(curve[k.index].Value, k.value, 1e-6f);
    }
    const struct { float kmh, drag; } drags[] = {{0, 0.02f}, {100, 0.2197884f}, {190, 0.42f}, {400, 0.42f}};
    for (const auto& c : drags) {
        wind->Refresh(c.kmh);
        EXPECT_NEAR(wind->Drag, c.drag, 1e-6f) << c.kmh;
    }
}

}  // namespace
}  // namespace nimbrel::testing
