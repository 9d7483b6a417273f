/*
 * Checks the rate formula, the curves sampled from it, and how RatesManager passes them on to the
 * throttle, the line graphs and the settings store. The first tests call the static functions
 * directly and compare them with hand-worked values and with a second form of the formula kept
 * here. The others share a fixture that makes its manager on first use, so a test can choose
 * whether manager or store comes first. GenerateGraphs takes four rate triples, the fourth shaping
 * the throttle, and the getters then show the replaced curves.
 */
#include "drone/RatesManager.h"

#include <cmath>

#include "core/DataRootFixture.h"
#include "core/SettingsManager.h"
#include "engine/scene/GameObject.h"

namespace nimbrel::testing {
namespace {

// Relative tolerance, scaled by the expected value but never by less than 1. An expected 0 still
// allows 0.002, while 20000 allows 40.
constexpr float TOLERANCE = 2e-3f;

TEST(RateCurves, TheFormulaAtTheWorkedExampleAndItsEdges) {
    // Here i is the stick from 0 to 50, not the 500 of the curve keys. Row one: 25 / 50 = 0.5, 200
    // * 0.5 = 100, and 100 / (1 - 0.5 * 0.7) = 153.846.
    struct {
        float i, rc, super, expo, expected;
    } cases[] = {
        {25, 1, 0.7f, 0, 153.846f},  // factory rates, half stick
        {50, 1, 0.7f, 0, 666.667f},  // full stick
        {50, 2.5f, 0, 0, 1954},      // 2.5 acts as 2.5 + 14.54 * 0.5
        {50, 1, 1.2f, 0, 20000},     // 1 - 1.2 is held at 0.01
        {25, 1, 0, 1, 12.5f},        // expo 1 is x^4
        {0, 1, 0.7f, 0.5f, 0},      {50, 0, 0, 0, 0},
    };
    for (auto& c : cases)
        EXPECT_NEAR(RatesManager::CalculateRateBetaFlight(c.i, c.rc, c.super, c.expo), c.expected,
                    TOLERANCE * std::max(1.0f, c.expected))
            << c.i << " " << c.rc << " " << c.super << " " << c.expo;
}

// The firmware's own form of the same rate, written independently: stick fraction, then expo on |x|^3, the
// incremental rate above 2, and the super factor on the raw stick.
double FirmwareRate(double stick, double rcRate, double superRate, double expo) {
    // The stick is in curve units, -500 to 500, so the same number can be given to Evaluate.
    double x = stick / 500.0;
    double ax = std::fabs(x);
    // Only the cubed factor uses the absolute value, so the sign of the stick survives: x = -0.5
    // with expo 1 gives -0.0625.
    if (expo != 0) x = x * ax * ax * ax * expo + x * (1 - expo);
    // For example 2.3 becomes 2.3 + 14.54 * 0.3 = 6.662. The parameter is a copy, so the caller's
    // triple is untouched.
    if (rcRate > 2.0) rcRate += 14.54 * (rcRate - 2.0);
    double rate = 200.0 * rcRate * x;
    // The lower bound of 0.01 limits the gain to 100 and keeps the divisor from reaching zero or
    // turning negative when ax * superRate is 1 or more.
    if (superRate != 0) rate *= 1.0 / std::clamp(1.0 - ax * superRate, 0.01, 1.0);
    return rate;
}

TEST(RateCurves, CurvesMatchTheFirmwareFormulaAtTheirKeys) {
    // The triples cover no expo, some expo, and an RC rate above 2 where the extra increment
    // applies.
    const DroneRates triples[] = {{1, 0.7f, 0}, {0.8f, 0.5f, 0.2f}, {2.3f, 0.65f, 0.35f}};
    for (const DroneRates& r : triples) {
        AnimationCurve curve;
        RatesManager::PlotGraph(r, curve);
        // Each stick is a multiple of ten and so falls on a key. Between keys the curve only
        // interpolates and need not equal the formula.
        for (int stick : {-500, -330, -70, 0, 10, 120, 250, 410, 500}) {
            double expected = FirmwareRate(stick, r.RCRate, r.SuperRate, r.RCExpo);
            EXPECT_NEAR(curve.Evaluate(static_cast<float>(stick)), expected,
                        1e-5 * std::max(1.0, std::fabs(expected)))
                << stick << " at rc " << r.RCRate;
        }
    }
}

TEST(RateCurves, AnAxisCurveHas101OddKeysFromMinus500To500) {
    AnimationCurve curve;
    curve.AddKey(7, 7);  // the slot is replaced, not added to
    RatesManager::PlotGraph(DroneRates(1, 0.7f, 0), curve);
    ASSERT_EQ(curve.Length(), 101);
    for (int i = 0; i < 101; ++i) {
        EXPECT_EQ(curve[i].Time, static_cast<float>(i * 10 - 500));
        // Mirrored keys must cancel exactly, without tolerance. At i = 50 the key is compared with
        // its own negative, which forces the centre value to zero.
        EXPECT_EQ(curve[i].Value, -curve[100 - i].Value);
    }
    EXPECT_EQ(curve.Evaluate(0), 0.0f);
    EXPECT_NEAR(curve.Evaluate(-250), -153.846f, 1e-3f);
    EXPECT_NEAR(curve.Evaluate(500), 666.667f, 1e-3f);
    // Smoothed with weight 0: an inner key's slope is the mean of its two segments.
    EXPECT_FLOAT_EQ(curve[60].OutTangent, (curve[61].Value - curve[59].Value) / 20);
    EXPECT_EQ(RatesManager::Clamp(5, 1, 3), 3.0f);
    EXPECT_EQ(RatesManager::Clamp(-5, 1, 3), 1.0f);
}

class RatesManagerTest : public DataRootTest {
protected:
    // Created on the first call and then reused, so calling this before or after VerifiedStore
    // decides which of the two exists first.
    RatesManager* Manager() {
        if (!_manager) _manager = GameObject::Create("RatesManager")->AddComponent<RatesManager>();
        return _manager;
    }
    // Makes the rates folder before verification starts. A store that fails to verify is still
    // returned, because EXPECT records the failure without stopping the test.
    SettingsManager* VerifiedStore() {
        std::filesystem::create_directories(DataPath("Settings/Rates"));
        auto* store = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        store->VerifyFiles();
        // Verification may need several frames, so up to 20 are run, stopping at the first one
        // that finds the store verified.
        for (int i = 0; i < 20 && !store->IsVerified(); ++i) Frames(1);
        EXPECT_TRUE(store->IsVerified());
        return store;
    }

private:
    RatesManager* _manager = nullptr;
};

TEST_F(RatesManagerTest, TheThrottleCurveOfTheWorkedExample) {
    RatesManager* rates = Manager();
    int generated = 0;
    // The event is static and the handler holds a reference to a local counter, so it has to be
    // removed before this test returns.
    RatesManager::OnGraphsGenerated.Add(this, [&] { ++generated; });
    rates->GenerateGraphs({1, 0.7f, 0}, {1, 0.7f, 0}, {1, 0.7f, 0}, {1, 0.7f, 0});
    RatesManager::OnGraphsGenerated.Remove(this);
    // One call rebuilds the roll, pitch, yaw and throttle curves but must announce them once, not
    // once per curve.
    EXPECT_EQ(generated, 1);
    const AnimationCurve& throttle = *rates->ThrottleCurve();
    ASSERT_EQ(throttle.Length(), 101);
    // Key times 500..990 by 10, 1000, then 1020..2000 by 20.
    for (int i = 0; i < 101; ++i) {
        // The two spacings meet at i = 50, where both give 1000. One key later the time is 1020,
        // and i = 100 gives 2000.
        float expected = i <= 50 ? 500.0f + 10 * i : 1000.0f + 20 * (i - 50);
        EXPECT_EQ(throttle[i].Time, expected) << i;
    }
    EXPECT_EQ(throttle.Evaluate(1000), 1000.0f);
    EXPECT_NEAR(throttle.Evaluate(1200), 1088.372f, 1e-3f);
    EXPECT_NEAR(throttle.Evaluate(1500), 1269.231f, 1e-3f);
    EXPECT_EQ(throttle.Evaluate(2000), 2000.0f);
    EXPECT_EQ(throttle.Evaluate(2300), 2000.0f);  // overshooting sticks stay at full throttle
    // Full stick is 200 * 1 / (1 - 0.7) = 666.667.
    EXPECT_NEAR(rates->MaxRollValue(), 666.667f, 1e-3f);
    EXPECT_NEAR(rates->MaxPitchValue(), 666.667f, 1e-3f);
    EXPECT_NEAR(rates->MaxYawValue(), 666.667f, 1e-3f);
}

TEST_F(RatesManagerTest, AllZeroRatesGiveAStraightThrottle) {
    RatesManager* rates = Manager();
    // A zero throttle triple makes the formula 0 at every stick, leaving no full-stick rate to
    // scale by. The output must then equal the input.
    rates->GenerateGraphs({}, {}, {}, {0, 0, 0});
    const AnimationCurve& throttle = *rates->ThrottleCurve();
    // 1730 lies between the keys at 1720 and 1740, so interpolation is checked as well as the
    // keys.
    for (float t : {1000.0f, 1100.0f, 1500.0f, 1730.0f, 2000.0f})
        EXPECT_NEAR(throttle.Evaluate(t), t, 1e-3f) << t;
}

TEST_F(RatesManagerTest, GraphsAreNormalisedToFullStickAndHandedToTheLine) {
    RatesManager* rates = Manager();
    GameObject* graph = GameObject::Create("RollGraph");
    // Line and camera are assigned before GenerateGraphs, which hands the points to the one and
    // the render target to the other.
    rates->RateLineGraphRoll().LineRenderer = graph->AddComponent<LineRenderer>();
    rates->RateLineGraphRoll().Camera = graph->AddComponent<Camera>();
    rates->GenerateGraphs({1, 0.7f, 0}, {2, 0.5f, 0.3f}, {1, 0.7f, 0}, {1, 0.4f, 0});

    // A reference, so the checks after the second GenerateGraphs see the new points.
    const RateLineRendererGraph& roll = rates->RateLineGraphRoll();
    ASSERT_EQ(roll.Points().size(), 101u);
    EXPECT_EQ(roll.Points().front(), Vector3(-50, -50, 0));
    EXPECT_EQ(roll.Points()[50], Vector3(0, 0, 0));
    EXPECT_NEAR(roll.Points().back().y, 50, 1e-4f);
    // Point 75 belongs to stick 75 * 10 - 500 = 250. Dividing by a fiftieth of the maximum puts
    // full stick at a height of 50.
    EXPECT_NEAR(roll.Points()[75].y, rates->RollCurve()->Evaluate(250) / (rates->MaxRollValue() / 50), 1e-4f);
    auto* line = graph->GetComponent<LineRenderer>();
    EXPECT_EQ(line->PositionCount(), 101);
    EXPECT_EQ(line->GetPosition(100), roll.Points().back());
    // The target is made once, 530 square without depth, and the graph's camera draws into it.
    ASSERT_TRUE(roll.RenderTextureGraph);
    EXPECT_EQ(roll.RenderTextureGraph->Width(), 530);
    EXPECT_EQ(roll.RenderTextureGraph->DepthBits(), 0);
    EXPECT_EQ(graph->GetComponent<Camera>()->TargetTexture(), roll.RenderTextureGraph);
    // Keeps a handle to the first target, so that making another one on the second run would show
    // up as a different pointer.
    auto target = roll.RenderTextureGraph;
    const DroneRates zero(0, 0, 0);
    rates->GenerateGraphs(zero, zero, zero, zero);
    EXPECT_EQ(roll.RenderTextureGraph, target);
    // The throttle graph shows the axis-shaped curve; the others without a line still get their points.
    EXPECT_EQ(rates->RateLineGraphThrottle().Points().front().x, -50.0f);
    // Rates of zero draw a flat line rather than dividing by zero.
    for (const Vector3& p : roll.Points()) EXPECT_EQ(p.y, 0.0f);
}

TEST_F(RatesManagerTest, BrokenThrottleSourcesAreRefusedOrFlownStraight) {
    RatesManager* rates = Manager();
    rates->GenerateGraphs({}, {}, {}, {1, 0.4f, 0});
    // A copy, because a reference to the manager's curve would be compared with itself below.
    const AnimationCurve before = *rates->ThrottleCurve();
    LogCapture log;
    rates->SetThrottleCurve(AnimationCurve{Keyframe(0, 0), Keyframe(500, 500)});
    EXPECT_EQ(*rates->ThrottleCurve(), before);
    EXPECT_TRUE(log.Contains("needs 101 keys"));

    // A hand-edited negative rate would put full throttle below zero.
    rates->GenerateGraphs({}, {}, {}, {-5, 0.7f, 0});
    // Full stick here would be 200 * -5 / (1 - 0.7), about -3333.
    EXPECT_TRUE(log.Contains("flying a straight throttle"));
    const AnimationCurve& throttle = *rates->ThrottleCurve();
    for (float t : {1000.0f, 1500.0f, 2000.0f}) EXPECT_NEAR(throttle.Evaluate(t), t, 1e-3f);
    for (int i = 0; i < throttle.Length(); ++i) EXPECT_TRUE(std::isfinite(throttle[i].Value));
}

TEST_F(RatesManagerTest, CurvesFollowTheStoreAppliedThenEditedThenReverted) {
    // The manager comes before the store on purpose: it must have no curves yet and pick them up
    // once verification ends.
    RatesManager* rates = Manager();
    EXPECT_EQ(rates->RollCurve(), nullptr) << "no curves before the settings are verified";
    SettingsManager* store = VerifiedStore();
    ASSERT_NE(rates->RollCurve(), nullptr);
    const AnimationCurve* roll = rates->RollCurve();
    EXPECT_NEAR(rates->MaxRollValue(), 666.667f, 1e-3f);

    RateSettings edited = store->UnapliedRateSettings();
    // 2.5 acts as 9.77, and without a super rate full stick is 200 * 9.77 = 1954.
    edited.RollRate.RCRate = 2.5f;
    edited.RollRate.SuperRate = 0;
    store->SetUnapliedRateSettings(edited);
    EXPECT_NEAR(rates->MaxRollValue(), 1954, 0.1f) << "the edit copy is flown at once";
    EXPECT_EQ(rates->RollCurve(), roll) << "replaced in place";
    // The applied settings keep their old rate of 1; only the unapplied copy carries the edit.
    EXPECT_NEAR(store->RateSettings().RollRate.RCRate, 1, 1e-6f);

    store->RevertSettings();
    EXPECT_NEAR(rates->MaxRollValue(), 666.667f, 1e-3f);

    // Disabled after the revert, so the maximum must stay at the reverted value although the store
    // changes again.
    rates->SetEnabled(false);
    store->SetUnapliedRateSettings(edited);
    EXPECT_NEAR(rates->MaxRollValue(), 666.667f, 1e-3f) << "a disabled manager no longer listens";
}

}  // namespace
}  // namespace nimbrel::testing
