// The drone flies like a 5-inch racing quad: the figures of the flight table, asserted with its bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drone/FlightHarness.h"
#include "drone/RatesManager.h"
#include "drone/physics/WindPhysic.h"

namespace nimbrel::testing {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class FlightFiguresTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        // The value is static, so the search runs once and later tests in the same process reuse
        // it. Zero means not found yet, which also lets any one test run alone.
        if (_hover == 0) _hover = FindHoverThrottle();
    }
    static inline float _hover = 0;
};

TEST_F(FlightFiguresTest, HoverThrottleIsAQuarterToTwoFifthsStick) {
    std::printf("hover throttle %.2f\n", _hover);
    // With a throttle range of 1000 to 2000, these bounds are 25 % and 40 % of the stick.
    EXPECT_GE(_hover, 1250.0f);
    EXPECT_LE(_hover, 1400.0f);
}

// Full stick from a hover reaches 90 % of the rate curve's full-stick value within 0.25 s.
TEST_F(FlightFiguresTest, FullStickRollAndPitchRatesAreReachedQuickly) {
    const float fullStick = RatesManager::Instance()->RollCurve()->Evaluate(500.0f);
    for (int axis = 0; axis < 2; ++axis) {
        Drone d = Launch(DroneFlightMode::ACRO, _hover);
        Steps(5);
        axis == 0 ? d.Sticks(500, 0, 0, _hover) : d.Sticks(0, 500, 0, _hover);
        float reachedAt = -1;
        // Stops at the first step that reaches the target. If none of the 25 steps (0.5 s) does,
        // reachedAt stays at -1 and the first check fails. With steps of 0.02 s, step 12 at 0.24 s
        // is the last that meets the limit.
        for (int step = 1; step <= 25 && reachedAt < 0; ++step) {
            Steps(1);
            const float rate = axis == 0 ? d.RollRate() : d.PitchRate();
            if (rate >= 0.9f * fullStick) reachedAt = static_cast<float>(step) * STEP;
        }
        std::printf("%s: 90%% of %.1f deg/s after %.2f s\n", axis == 0 ? "roll" : "pitch", fullStick,
                    reachedAt);
        EXPECT_GT(reachedAt, 0.0f) << (axis == 0 ? "roll" : "pitch");
        EXPECT_LE(reachedAt, 0.25f + 1e-4f) << (axis == 0 ? "roll" : "pitch");
        // Clears the launch position before the second axis is flown.
        Remove(d);
    }
}

TEST_F(FlightFiguresTest, AngleModeFullRollSettlesAtTheAngleLimit) {
    Drone d = Launch(DroneFlightMode::ANGLE, _hover);
    const float limit = d.Physic->PhysicsProfile()->AngleModeAngle;
    Steps(5);
    d.Sticks(500, 0, 0, _hover);
    float peak = 0, settledWorst = 0;
    for (int step = 1; step <= 50; ++step) {
        Steps(1);
        peak = std::max(peak, d.Roll());
        // Counts from step 25, since 25 * 0.02 = 0.5; the small tolerance keeps float rounding
        // from skipping that step. The peak covers every step, so overshoot before then still
        // counts.
        if (static_cast<float>(step) * STEP >= 0.5f - 1e-4f)
            settledWorst = std::max(settledWorst, std::fabs(d.Roll() - limit));
    }
    std::printf("angle mode: peak %.2f deg, worst error after 0.5 s %.2f deg\n", peak, settledWorst);
    EXPECT_LT(settledWorst, 3.0f);
    EXPECT_LT(peak, limit * 1.1f);
}

TEST_F(FlightFiguresTest, AngleModeHoverHoldsAltitudeAndAttitude) {
    Drone d = Launch(DroneFlightMode::ANGLE, _hover, false);
    float drift = 0, tilt = 0;
    // 500 steps of 0.02 s make 10 s. Keeping the maxima means that a drift which later returns is
    // not missed.
    for (int step = 0; step < 500; ++step) {
        Steps(1);
        drift = std::max(drift, std::fabs(d.Altitude() - START_ALTITUDE));
        tilt = std::max(tilt, d.Tilt());
    }
    std::printf("hover 10 s: drift %.3f m, tilt %.3f deg\n", drift, tilt);
    EXPECT_LT(drift, 1.0f);
    EXPECT_LT(tilt, 2.0f);
}

// A pilot at full throttle trades pitch for height: nose further down when high, up when low.
TEST_F(FlightFiguresTest, TopLevelSpeedAtFullThrottle) {
    Drone d = Launch(DroneFlightMode::ACRO, 2000.0f);
    float top = 0;
    for (int step = 0; step < 1500; ++step) {
        const float climb = d.Body->Velocity().y;
        const float height = d.Altitude() - START_ALTITUDE;
        // At 2 m above the start and climbing at 1 m/s this asks for 60 + 16 + 6 = 82 degrees nose
        // down. The cap of 88 stays below 90, where Pitch() folds back.
        const float wantPitch = Mathf::Clamp(60.0f + 8.0f * height + 6.0f * climb, 0.0f, 88.0f);
        // The stick follows the angle error and is damped by the present rate: 10 degrees short at
        // zero rate gives 120. The clamp keeps it within full stick.
        const float pitchStick =
            Mathf::Clamp(12.0f * (wantPitch - d.Pitch()) - 0.6f * d.PitchRate(), -500.0f, 500.0f);
        const float rollStick = Mathf::Clamp(-10.0f * d.Roll() - 0.5f * d.RollRate(), -500.0f, 500.0f);
        const float yawStick = Mathf::Clamp(-1.0f * d.YawRate(), -500.0f, 500.0f);
        d.Sticks(rollStick, pitchStick, yawStick, 2000.0f);
        Steps(1);
        // The first 20 s are left for gaining speed, and the 3 m band excludes speed won in a
        // dive. If the band is never met, top stays 0 and the lower bound fails.
        if (step > 1000 && std::fabs(height) < 3.0f) top = std::max(top, d.Physic->Speed());
    }
    std::printf("top level speed %.1f km/h (height %.1f m)\n", top, d.Altitude() - START_ALTITUDE);
    EXPECT_GE(top, 120.0f);
    EXPECT_LE(top, 180.0f);
}

TEST_F(FlightFiguresTest, MotorsOffFromTenMetresLandsInOnePiece) {
    Drone d = Spawn({0.0f, 10.0f, 0.0f});
    // Disarmed while the body is still held, so the fall starts with the motors already off.
    d.Receiver->OnArmStateUpdateCallback(false);
    Release(d);
    float lowest = 10, fastestAfterContact = 0;
    bool landed = false, finite = true;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        // Checked separately because std::min and std::max, as called here, keep the old value
        // when the new one is NaN.
        finite = finite && Finite(d.Body->Position()) && Finite(d.Body->Velocity()) &&
                 Finite(d.Body->AngularVelocity());
        lowest = std::min(lowest, d.Altitude());
        if (d.Altitude() < 0.2f) landed = true;
        // Step 200 is 4 s in, while a free fall from 10 m takes about 1.4 s, so bounces have time
        // to die down before speed is measured.
        if (landed && step > 200)
            fastestAfterContact = std::max(fastestAfterContact, d.Body->Velocity().Magnitude());
    }
    std::printf("motors off: lowest %.3f m, final %.3f m, speed after settling %.3f m/s\n", lowest,
                d.Altitude(), fastestAfterContact);
    EXPECT_TRUE(finite);
    EXPECT_TRUE(landed);
    // At 60 km/h one step is 0.33 m: a body the solver let sink is stepped back by the guard before the next
    // step, and the drone ends on top of the ground, not under it.
    EXPECT_GT(lowest, -0.35f) << "the drone went through the ground";
    EXPECT_GE(d.Altitude(), 0.0f);
    EXPECT_LT(fastestAfterContact, 1.0f);
    EXPECT_LT(d.Altitude(), 0.2f);
}

}  // namespace
}  // namespace nimbrel::testing
