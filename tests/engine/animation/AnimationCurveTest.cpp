/*
 * Pins down a keyframe curve by exact numbers: how it is evaluated between, at and beyond its
 * keys, how keys are inserted and moved, and how tangents are derived from neighbouring segments.
 * The JSON tests build on that, because a slope missing from the text is filled in by the same
 * smoothing. Failure paths are checked from two sides, by the captured log and by the curve
 * staying as it was.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace nimbrel {
namespace {

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(-5), 0.0f);
    EXPECT_EQ(empty.Evaluate(5), 0.0f);
    // The tangents of 3 must not matter: with no second key there is no segment, so the value 7
    // holds at every time.
    AnimationCurve one{Keyframe(2, 7, 3, 3)};
    for (float t : {-100.0f, 2.0f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndIsExactAtKeys) {
    // The outer tangents are deliberately steep, so a curve that extrapolated past its ends
    // instead of holding the end value would miss the expected numbers.
    AnimationCurve curve{Keyframe(-1, 3, 5, 5), Keyframe(0.3f, -2, 9, -4), Keyframe(10, 1234.5678f, 7, 7)};
    struct {
        float time, expected;
    } cases[] = {
        {-1e9f, 3},
        {-1.0001f, 3},
        {-1, 3},
        {0.3f, -2},
        {10, 1234.5678f},
        {10.0001f, 1234.5678f},
        {INFINITY, 1234.5678f},
    };
    // The comparison is exact, not approximate: at a key the stored value must come back without
    // interpolation rounding.
    for (auto& c : cases) EXPECT_EQ(curve.Evaluate(c.time), c.expected) << c.time;
    // NaN compares false with every time, so a key search has no natural answer for it. The rule
    // is that it yields the first key's value.
    EXPECT_EQ(curve.Evaluate(NAN), 3.0f);
}

TEST(AnimationCurve, HermiteUsesTheOutgoingAndIncomingTangentsScaledBySpan) {
    // Flat tangents give the smoothstep shape: 3s^2 - 2s^3.
    AnimationCurve flat{Keyframe(0, 0), Keyframe(2, 1)};
    // Here s = 0.5 / 2 = 0.25, which gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.15625f);
    EXPECT_FLOAT_EQ(flat.Evaluate(1.0f), 0.5f);
    // Tangents equal to the chord slope reproduce the straight line.
    AnimationCurve line = AnimationCurve::Linear(1, 10, 5, 30);
    // The chord slope is (30 - 10) / (5 - 1) = 5. A step of 0.25 is exact in binary, so the loop
    // really does reach t = 5.
    for (float t = 1; t <= 5; t += 0.25f) EXPECT_NEAR(line.Evaluate(t), 10 + 5 * (t - 1), 1e-4f) << t;
    // Only the left key's out-tangent and the right key's in-tangent shape a segment.
    AnimationCurve a{Keyframe(0, 0, 100, 2), Keyframe(1, 0, 3, -100)};
    AnimationCurve b{Keyframe(0, 0, -7, 2), Keyframe(1, 0, 3, 55)};
    EXPECT_FLOAT_EQ(a.Evaluate(0.3f), b.Evaluate(0.3f));
    // Both values are 0 and the span is 1, so only the tangent terms remain: s(1-s)^2 * 2 + (s^3 -
    // s^2) * 3 = 0.294 - 0.189 = 0.105.
    EXPECT_FLOAT_EQ(a.Evaluate(0.3f), 0.3f * 0.49f * 2 + (0.027f - 0.09f) * 3);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesAnExistingTime) {
    AnimationCurve curve;
    // The result is the index where the key landed. Time 1 goes in front of 5 and gets 0 again,
    // then 3 goes between them and gets 1.
    EXPECT_EQ(curve.AddKey(5, 1), 0);
    EXPECT_EQ(curve.AddKey(1, 2), 0);
    EXPECT_EQ(curve.AddKey(3, 3), 1);
    EXPECT_EQ(curve.AddKey(3, 99), -1);
    // NaN cannot be ordered against the other times, so accepting it would break the sorting.
    EXPECT_EQ(curve.AddKey(NAN, 1), -1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve[0].Time, 1.0f);
    EXPECT_EQ(curve[1].Value, 3.0f);  // the refused key did not overwrite
    EXPECT_EQ(curve[2].Time, 5.0f);
    // Time 5 belongs to another key, so the move is refused. Moving to 9 passes both remaining
    // keys, and the returned index is the one after re-sorting: 3, 5, 9.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 0)), -1);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(9, 4)), 2);
    EXPECT_EQ(curve[0].Time, 3.0f);
}

TEST(AnimationCurve, SmoothTangentsWeighsTheNeighbouringSegments) {
    // Left segment slope 2, right segment slope -1.
    AnimationCurve base{Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 0)};
    // The weight runs from -1 (right slope only) to 1 (left slope only), with the plain average at
    // 0. For 0.5 the result is 2 * 0.75 + (-1) * 0.25 = 1.25.
    struct {
        float weight, expected;
    } cases[] = {{0, 0.5f}, {0.5f, 1.25f}, {1, 2}, {-1, -1}};
    for (auto& c : cases) {
        AnimationCurve curve = base;
        curve.SmoothTangents(1, c.weight);
        EXPECT_FLOAT_EQ(curve[1].InTangent, c.expected) << c.weight;
        EXPECT_FLOAT_EQ(curve[1].OutTangent, c.expected) << c.weight;
    }
    AnimationCurve ends = base;
    // An end key has one segment, so its slope is taken whole and the weight of 0.7 has no effect.
    ends.SmoothTangents(0, 0.7f);
    ends.SmoothTangents(2, 0.7f);
    EXPECT_FLOAT_EQ(ends[0].OutTangent, 2);
    EXPECT_FLOAT_EQ(ends[2].InTangent, -1);
    AnimationCurve lone{Keyframe(4, 4, 9, 9)};
    // Without any segment there is no slope to take, so the old tangents of 9 become 0.
    lone.SmoothTangents(0, 0);
    EXPECT_EQ(lone[0], Keyframe(4, 4, 0, 0));

    testing::LogCapture log;
    // Index 1 is past the only key; the call has to report this in the log.
    lone.SmoothTangents(1, 0);
    EXPECT_TRUE(log.Contains("SmoothTangents"));
}

TEST(AnimationCurve, JsonRoundTripKeepsEveryFloatAndWritesShortestDigits) {
    // The values cover a fraction with no exact binary form, both exponent styles and whole
    // numbers, which must still be written with ".0".
    AnimationCurve curve{Keyframe(0.1f, 1.0f / 3.0f, -2.5e-7f, 1e30f), Keyframe(1000, 2000, 0.2f, 0)};
    ordered_json json = curve.ToJson();
    EXPECT_EQ(json.dump(),
              R"({"m_Curve":[{"time":0.1,"value":0.33333334,"inSlope":-2.5e-07,"outSlope":1e+30},)"
              R"({"time":1000.0,"value":2000.0,"inSlope":0.2,"outSlope":0.0}]})");
    AnimationCurve back;
    // Going through the dumped text, not the json object, proves that the short digits are enough
    // to recover each float exactly.
    ASSERT_TRUE(back.FromJson(ordered_json::parse(json.dump())));
    EXPECT_EQ(back, curve);
}

TEST(AnimationCurve, JsonReadingSortsKeysAndSmoothsMissingSlopes) {
    // The input is unsorted, repeats time 1, and carries fields the reader does not know, which it
    // must ignore.
    auto json = ordered_json::parse(R"({"m_PreInfinity":2,"m_Curve":[
        {"time":2,"value":0,"extra":"ignored"},
        {"time":0,"value":0,"inSlope":0,"outSlope":0},
        {"time":1,"value":2,"inSlope":5},
        {"time":1,"value":9}]})");
    testing::LogCapture log;
    AnimationCurve curve;
    ASSERT_TRUE(curve.FromJson(json));
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve[1].Value, 2.0f);  // the repeated time keeps the first key read
    EXPECT_TRUE(log.Contains("second key at time 1"));
    // Each slope is judged separately: this key gave only inSlope, so that one is kept and just
    // outSlope is computed.
    EXPECT_EQ(curve[1].InTangent, 5.0f);   // given
    EXPECT_EQ(curve[1].OutTangent, 0.0f);  // smoothed: (2 + -2) / 2
    EXPECT_EQ(curve[2].InTangent, -2.0f);  // end key: slope of its segment
}

TEST(AnimationCurve, MalformedJsonIsLoggedAndLeavesTheCurveAlone) {
    // The faults go from the outermost level inwards. In the last case a valid key comes before
    // the bad entry, so a reader that stored keys as it went would leave a half-replaced curve.
    const char* cases[] = {
        R"([1,2])",
        R"({"keys":[]})",
        R"({"m_Curve":{"time":0}})",
        R"({"m_Curve":[{"time":0}]})",
        R"({"m_Curve":[{"time":"0","value":1}]})",
        R"({"m_Curve":[{"time":0,"value":1},5]})",
    };
    for (const char* text : cases) {
        testing::LogCapture log;
        AnimationCurve curve{Keyframe(1, 1)};
        EXPECT_FALSE(curve.FromJson(ordered_json::parse(text))) << text;
        EXPECT_EQ(curve, AnimationCurve{Keyframe(1, 1)}) << text;
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1) << text;
    }
}

// A record holding a curve, as part files and profiles do.
struct PropRecord {
    AnimationCurve AnimCurve;
    float Gain = 1;
    // The table is built on the first call and the same object is returned afterwards.
    static const JsonFieldTable<PropRecord>& Fields() {
        static const auto fields = JsonFields<PropRecord>(JsonField("AnimCurve", &PropRecord::AnimCurve),
                                                          JsonField("Gain", &PropRecord::Gain));
        return fields;
    }
};

TEST(AnimationCurve, CurvesAreMembersOfJsonRecords) {
    PropRecord record;
    ASSERT_TRUE(
        FromJson(R"({"AnimCurve":{"m_Curve":[{"time":0,"value":0},{"time":30000,"value":0.1}]}})", record));
    // Two keys smoothed at load make a straight line.
    EXPECT_FLOAT_EQ(record.AnimCurve.Evaluate(15000), 0.05f);
    PropRecord back;
    ASSERT_TRUE(FromJson(ToJson(record), back));
    EXPECT_TRUE(RecordsEqual(back, record));

    testing::LogCapture log;
    // A bad member is logged but does not fail the record: the call still returns true and Gain,
    // which comes after it, is still read.
    ASSERT_TRUE(FromJson(R"({"AnimCurve":{"m_Curve":7},"Gain":2})", record));
    EXPECT_EQ(record.AnimCurve.Length(), 2) << "a malformed curve keeps the one it had";
    EXPECT_EQ(record.Gain, 2.0f);
    EXPECT_TRUE(log.Contains("AnimCurve"));
}

TEST(AnimationCurve, EvaluateAllocatesNothing) {
    AnimationCurve curve;
    // Keys lie at -500 to 500 in steps of 10. They are added before counting starts, since growing
    // the curve may allocate.
    for (int i = 0; i <= 100; ++i) curve.AddKey(static_cast<float>(i * 10 - 500), static_cast<float>(i * i));
    {
        testing::AllocationScope counting;  // the counter itself works
        auto probe = std::make_unique<int>(1);
        EXPECT_GT(counting.Count(), 0);
    }
    testing::AllocationScope scope;
    float sum = 0;
    // The range passes the keys by 100 on both sides, so the clamped paths are measured as well as
    // the segments.
    for (float t = -600; t < 600; t += 0.7f) sum += curve.Evaluate(t);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace nimbrel
