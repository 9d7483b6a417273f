// Sensors, motors, battery and the mixer on their own: the formulas and the motor order.
#include <cmath>

#include "drone/electronics/Battery.h"
#include "drone/electronics/FlightController.h"
#include "drone/electronics/Mixer.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/PropellerThrust.h"
#include "drone/electronics/Sensors.h"
#include "drone/electronics/SpeedController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

// Builds single parts on objects of their own, so the formulas can be checked without an assembled
// drone or its data files.
class ElectronicsTest : public EngineTest {
protected:
    template <class T>
    T* Part() {
        return GameObject::Create("part")->AddComponent<T>();
    }
};

TEST_F(ElectronicsTest, GyroscopeReadsBodyAxisRatesInDegrees) {
    auto* gyro = Part<GyroscopeSensor>();
    // Yawed 90 degrees right the nose points along world +X: a spin about world +X is about the body's +Z.
    gyro->Refresh({1.0f, 0.0f, 0.0f}, Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(gyro->Velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(gyro->Velocity.y, 0.0f, 1e-4f);
    // The input is 1 rad/s, and 180 / pi turns it into 57.29578 degrees per second.
    EXPECT_NEAR(gyro->Velocity.z, 57.29578f, 1e-3f);
    // Refresh takes no time step, so the expected value matches the plain change in rate from
    // rest: 57.29578 - 0.
    EXPECT_NEAR(gyro->AngularAcceleration.z, 57.29578f, 1e-3f);
    // World +Z is then the body's left (-X): a spin about it pitches the nose up.
    gyro->Refresh({0.0f, 0.0f, 1.0f}, Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(gyro->Velocity.x, -57.29578f, 1e-3f);
    // With a true rate of zero the reading is noise alone, so a setting of 10 must keep each axis
    // within 10 degrees per second. The loop repeats the draw because a single sample could pass
    // by luck.
    gyro->NoisePercentage = 10;
    for (int i = 0; i < 200; ++i) {
        gyro->Refresh({0, 0, 0}, Quaternion::Identity());
        EXPECT_LE(std::fabs(gyro->Velocity.x), 10.0f);
        EXPECT_LE(std::fabs(gyro->Velocity.y), 10.0f);
        EXPECT_LE(std::fabs(gyro->Velocity.z), 10.0f);
    }
}

TEST_F(ElectronicsTest, AccelerometerAttitudeAtRest) {
    Physics::SetGravity({0, -9.81f, 0});
    const struct {
        Quaternion rotation;
        float pitch, roll;
        bool upsideDown;
    } cases[] = {
        {Quaternion::Identity(), 0, 0, false},
        {Quaternion::Euler(0, 0, -90), 0, 90, false},  // rolled right
        {Quaternion::Euler(0, 0, 90), 0, -90, false},  // rolled left
        {Quaternion::Euler(30, 0, 0), 30, 0, false},   // nose down
        {Quaternion::Euler(0, 0, 180), 180, 0, true},  // upside down
    };
    for (const auto& c : cases) {
        auto* acc = Part<AccelerometerSensor>();
        // The third argument is the body's up direction in world space, so it has to be derived
        // from the same rotation that is passed last.
        acc->Refresh(0.02f, Vector3::Zero(), c.rotation * Vector3::Up(), c.rotation);
        EXPECT_NEAR(std::fabs(acc->roll), std::fabs(c.roll), 0.01f);
        // At 90 degrees of roll gravity lies along the body's X axis and leaves almost nothing on
        // the other two, so pitch has no stable value. Those rows compare only the size of the
        // roll.
        if (std::fabs(c.roll) < 89) {
            EXPECT_NEAR(acc->pitch, c.pitch, 0.01f);
            EXPECT_NEAR(acc->roll, c.roll, 0.01f);
        }
        if (std::fabs(c.roll) < 89) {
            // The sensor reports the direction of gravity in body axes, so y is negative when
            // upright and turns positive when upside down.
            EXPECT_EQ(acc->Acceleration().y > 0, c.upsideDown);
        }
    }
}

TEST_F(ElectronicsTest, PropellerThrustFormula) {
    EXPECT_NEAR(PropellerThrust(10000, PropellerGeometryFactor(5, 4), 4, 0), 1.0395f, 1e-4f);
    // A fifth of the static value; the motor test below applies the same factor to its curve
    // thrust.
    EXPECT_NEAR(PropellerThrust(10000, PropellerGeometryFactor(5, 4), 4, 0) / 5, 0.2079f, 1e-4f);
    // Zero rpm gives exactly zero even with a speed of 100, not a negative thrust. The next check
    // uses the speed 10000 * 4.2333297e-4 * 4 * 3.6, about 60.96, where thrust crosses zero.
    EXPECT_EQ(PropellerThrust(0, PropellerGeometryFactor(5, 4), 4, 100), 0.0f);
    // At the pitch speed the blades no longer bite.
    EXPECT_NEAR(PropellerThrust(10000, PropellerGeometryFactor(5, 4), 4, 10000 * 4.2333297e-4f * 4 * 3.6f),
                0.0f, 1e-4f);
}

// Adds a full four-cell battery and a motor with straight-line curves, so that every expected
// figure can be worked out by hand. The battery is started and refreshed here, but each test calls
// the motor's OnStart itself, after any change to the profile.
class MotorTest : public ElectronicsTest {
protected:
    void SetUp() override {
        ElectronicsTest::SetUp();
        battery = Part<RDBattery>();
        battery->BatteryProfile.NumberOfCells = 4;
        battery->BatteryProfile.VoltagePerCells = 3.7f;
        battery->BatteryProfile.MaxCapacity = 1500;
        battery->BatteryProfile.CRating = 100;
        // The full capacity of 1500 sits at the end of the line and gives 4.2 V per cell. Four
        // cells make 16.8 V, which is also where the motor's voltage curve ends.
        battery->BatteryProfile.VoltagePerCellCurve = AnimationCurve::Linear(0, 3.3f, 1500, 4.2f);
        battery->OnStart();
        battery->Refresh(0.02f);
        motor = Part<RDMotor>();
        motor->Battery = battery;
        motor->MotorProfile.KV = 2400;
        motor->MotorProfile.MaxTorque = 0.05f;
        motor->MotorProfile.CurveVoltageCurrent = AnimationCurve::Linear(0, 0, 16.8f, 40);
        motor->MotorProfile.CurveCurrentRPM = AnimationCurve::Linear(0, 0, 40, 20000);
        motor->MotorProfile.CurveRPMThrust = AnimationCurve::Linear(0, 0, 20000, 1000);
    }
    RDBattery* battery = nullptr;
    RDMotor* motor = nullptr;
};

TEST_F(MotorTest, BatteryHoldsFullVoltageAndRating) {
    EXPECT_FLOAT_EQ(battery->RealVoltagePerCell, 4.2f);
    // 1500 mAh is 1.5 Ah, and a C rating of 100 allows 1.5 * 100 = 150 A.
    EXPECT_FLOAT_EQ(battery->MaxSustainedPowerDrawFromBattery, 150.0f);
    battery->Refresh(0.02f);
    EXPECT_FLOAT_EQ(battery->CurrentCapacity, 1500.0f) << "the pack never discharges in flight";
}

TEST_F(MotorTest, CommandToCurrentRpmThrustAndTorque) {
    motor->OnStart();
    // Top speed uses the nominal 3.7 V per cell, not the charged 4.2 V: 2400 * 3.7 * 4 = 35520.
    EXPECT_FLOAT_EQ(motor->MaxRpm, 2400 * 3.7f * 4);
    motor->OnRefresh(0.02f, 0.5f);
    EXPECT_FLOAT_EQ(motor->MaxAmperage, 40.0f);
    // Half command gives half of the 40 A maximum. The curves then turn 20 A into 10000 rpm and
    // that into a thrust of 500.
    EXPECT_FLOAT_EQ(motor->CurrentAmperage, 20.0f);
    EXPECT_FLOAT_EQ(motor->CurrentRpm, 10000.0f);
    // The curve's 500 becomes 500 / 1000 * 10 = 5, and the propeller factor of 1.0395 / 5 brings
    // the expected thrust to 1.0395.
    const float t = 500.0f / 1000.0f * 10.0f;
    EXPECT_NEAR(motor->CurrentThrust, t * 1.0395f / 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(motor->CurrentTorque, 0.025f);

    motor->CounterClock = true;
    motor->OnRefresh(0.02f, 0.5f);
    EXPECT_FLOAT_EQ(motor->CurrentTorque, -0.025f);

    // Damage overrides the command: even full throttle must give zero speed, thrust and torque.
    motor->Damaged = true;
    motor->OnRefresh(0.02f, 1.0f);
    EXPECT_EQ(motor->CurrentRpm, 0.0f);
    EXPECT_EQ(motor->CurrentThrust, 0.0f);
    EXPECT_EQ(motor->CurrentTorque, 0.0f);
}

TEST_F(MotorTest, NoTopSpeedGivesSilenceNotNaN) {
    // Must be set before OnStart, which derives MaxRpm from it. With a top speed of zero, a sound
    // level based on rpm / MaxRpm would divide by zero.
    motor->MotorProfile.KV = 0;
    motor->OnStart();
    motor->OnRefresh(0.02f, 0.7f);
    EXPECT_EQ(motor->MaxRpm, 0.0f);
    EXPECT_TRUE(std::isfinite(motor->SoundVolume()));
    EXPECT_TRUE(std::isfinite(motor->SoundPitch()));
    EXPECT_EQ(motor->SoundVolume(), 0.0f);
}

TEST(MixerTest, MotorOrderAndSigns) {
    // Motors: 0 rear right, 1 front right, 2 rear left, 3 front left.
    const struct {
        float roll, pitch, yaw;
        std::array<float, 4> expected;
    } cases[] = {
        {100, 0, 0, {1400, 1400, 1600, 1600}},  // roll right: the left side lifts
        {0, 100, 0, {1600, 1400, 1600, 1400}},  // nose down: the rear lifts
        {0, 0, 100, {1600, 1400, 1400, 1600}},  // yaw right: the clockwise pair speeds up
    };
    for (const auto& c : cases) {
        // Each row moves one axis by 100 around a throttle of 1500, so a swapped sign or motor
        // index shows up in a single row.
        MixerResult m = MixQuadX(1500, c.roll, c.pitch, c.yaw, 1000, false);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m.Outputs[i], c.expected[i]) << i;
    }
}

TEST(MixerTest, FloorCapAndBoost) {
    // Motor 0 gets 1600 - 200 - 100 - 400 = 900 and motor 2 gets 1600 + 200 - 100 + 400 = 2100.
    // They miss the range of 1000 to 2000 by 100 on each side. The differences report this, while
    // the outputs themselves stay unclamped.
    MixerResult m = MixQuadX(1600, 200, -100, -400, 1000, false);
    EXPECT_FLOAT_EQ(m.MinDifference, 100);
    EXPECT_FLOAT_EQ(m.MaxDifference, 100);
    const std::array<float, 4> same = {900, 1900, 2100, 1500};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m.Outputs[i], same[i]);

    // The throttle lies below the floor of 1050, and the boosted result of 1250 is 200 above that
    // floor.
    MixerResult low = MixQuadX(1000, 0, 0, 0, 1050, true);
    for (float o : low.Outputs) EXPECT_FLOAT_EQ(o, 1250);
}

TEST(MixerTest, AcroBoostEdges) {
    const struct {
        float rollOut, throttle, speed;
        bool boost;
    } cases[] = {
        {0.6f, 1100, 3, true},  {0.6f, 1101, 3, false},  {0.6f, 1100, 2, false},
        {0.5f, 1100, 3, false}, {-0.6f, 1000, 50, true},
    };
    // The rows need a roll output above 0.5 in either direction, a throttle of at most 1100 and a
    // speed above 2. Each refused row breaks just one of these, at or right next to its limit.
    for (const auto& c : cases)
        EXPECT_EQ(RDFlightController::AcroBoostApplies(c.rollOut, 0, c.throttle, c.speed), c.boost)
            << c.rollOut << " " << c.throttle << " " << c.speed;
}

}  // namespace
}  // namespace nimbrel::testing
