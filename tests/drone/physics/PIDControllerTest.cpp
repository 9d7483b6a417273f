/*
 * Pins the arithmetic of the controller's two update rules with hand-computed numbers. Refresh,
 * the rate rule, blends its previous output into the next one, while RefreshAngleMode computes a
 * fresh output from the current error and the last measurement. Both keep their state in the
 * controller between calls, so the order of calls within a test matters and each test starts with
 * a new controller. The limits in the gains also act differently: the rate rule clamps only its
 * output, the angle rule its integral too.
 */
#include "drone/physics/PIDController.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

constexpr float DT = 0.02f;

// Each output is (previous + 100 * 0.02) / 4: 2 / 4 = 0.5, then 2.5 / 4 = 0.625, then 2.625 / 4 =
// 0.65625.
TEST(PIDControllerRate, CarriesAQuarterOfTheOutputAndSettlesAtAThird) {
    PIDController pid;
    PIDSettings gains(1, 0, 0);
    const float expected[] = {0.5f, 0.625f, 0.65625f};
    for (float e : expected) {
        pid.Refresh(DT, 100, 0, gains);
        EXPECT_FLOAT_EQ(pid.Output, e);
    }
    // The output settles where x = (x + 2) / 4, which is 2/3. Each step quarters the remaining
    // distance, so 50 are ample.
    for (int i = 0; i < 50; ++i) pid.Refresh(DT, 100, 0, gains);
    EXPECT_NEAR(pid.Output, 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(pid.Target, 100.0f);
    EXPECT_EQ(pid.Current, 0.0f);
    EXPECT_EQ(pid.error, 100.0f);
}

TEST(PIDControllerRate, IntegralAndPerStepDerivative) {
    PIDController pid;
    PIDSettings gains(0, 10, 3);
    pid.Refresh(DT, 5, 1, gains);  // e = 4: reset 0.8, derivative 3 * 4
    EXPECT_FLOAT_EQ(pid.reset, 0.8f);
    EXPECT_FLOAT_EQ(pid.lastError, 4);
    EXPECT_FLOAT_EQ(pid.Output, (0.8f + 12) * DT * 0.25f);
    float previous = pid.Output;
    pid.Refresh(DT, 5, 3, gains);  // e = 2: reset 1.2, derivative 3 * (2 - 4), not divided by dt
    EXPECT_FLOAT_EQ(pid.reset, 1.2f);
    EXPECT_FLOAT_EQ(pid.Output, (previous + (1.2f - 6) * DT) * 0.25f);
}

TEST(PIDControllerRate, LimitsClampTheOutputButNeverTheIntegral) {
    struct {
        Vector2 limits;
        float expected;
    } cases[] = {
        {{-500, 500}, 500},
        {{-1, 2}, 2},
        {{0, 0}, 0},
        {{600, 700}, 700},
    };
    for (auto& c : cases) {
        PIDController pid;
        PIDSettings gains(0, 1e6f, 0);
        gains.minMax = c.limits;
        pid.Refresh(DT, 100, 0, gains);  // reset = 2e6, output = 1e4 before the clamp
        EXPECT_FLOAT_EQ(pid.reset, 2e6f);
        if (c.limits == Vector2(0, 0))
            EXPECT_FLOAT_EQ(pid.Output, 1e4f) << "(0, 0) switches the clamp off";
        else
            EXPECT_FLOAT_EQ(pid.Output, c.expected) << c.limits.x << ", " << c.limits.y;
    }
}

TEST(PIDControllerAngle, DerivativeOnTheMeasurementPerSecondIgnoringThePreviousOutput) {
    PIDController pid;
    pid.Output = 123;  // a carried rate-rule output plays no part
    PIDSettings gains(2, 0, 1);
    // The stored previous measurement is still 0, so the derivative adds nothing and the output is
    // 2 * 10.
    pid.RefreshAngleMode(DT, 10, 0, gains);
    EXPECT_FLOAT_EQ(pid.Output, 20);
    pid.RefreshAngleMode(DT, 10, 1, gains);  // the measurement moved by 1 in 0.02 s: -1 * 50
    EXPECT_FLOAT_EQ(pid.Output, 2 * 9 - 50);
    EXPECT_EQ(pid.CurrentPreviousFrame, 1.0f);
    // The angle rule leaves the rate rule's fields alone.
    EXPECT_EQ(pid.Target, 0.0f);
    EXPECT_EQ(pid.error, 0.0f);
    EXPECT_EQ(pid.reset, 0.0f);
}

TEST(PIDControllerAngle, ClampsTheIntegralAndOutputAlwaysEvenAtZeroLimits) {
    PIDController pid;
    PIDSettings gains(1, 100, 0);
    gains.minMax = {-3, 4};
    pid.RefreshAngleMode(DT, 10, 0, gains);  // integral 20 -> 4, output 4 + 10 -> 4
    EXPECT_FLOAT_EQ(pid.IntegralTerm, 4);
    EXPECT_FLOAT_EQ(pid.Output, 4);
    pid.RefreshAngleMode(DT, -10, 0, gains);  // integral 4 - 20 -> -3, output -13 -> -3
    EXPECT_FLOAT_EQ(pid.IntegralTerm, -3);
    EXPECT_FLOAT_EQ(pid.Output, -3);

    // A fresh controller, so the integral of -3 is not carried over. Limits of (0, 0) pin
    // everything to zero here, whereas the rate rule reads them as no clamp.
    PIDController zero;
    gains.minMax = {0, 0};
    zero.RefreshAngleMode(DT, 10, 0, gains);
    EXPECT_EQ(zero.IntegralTerm, 0.0f);
    EXPECT_EQ(zero.Output, 0.0f);
}

TEST(PIDControllerAngle, SteadyMeasurementWithoutIntegralIsProportional) {
    PIDController pid;
    PIDSettings gains(4, 0, 0.4f);
    // Matches the measurement below, so the derivative sees no movement. Left at 0, the jump to 7
    // would subtract 0.4 * 7 / 0.02 = 140.
    pid.CurrentPreviousFrame = 7;
    pid.RefreshAngleMode(DT, 30, 7, gains);
    EXPECT_FLOAT_EQ(pid.Output, 4 * 23);
}

}  // namespace
}  // namespace nimbrel
