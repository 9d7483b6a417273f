/*
 * Checks the closed curve built through a list of anchors: its length, the lookup from distance to
 * point and back, wrapping around the loop, and what unusable or enormous input gives. Circles
 * serve as input because their length and radius are known in advance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/BezierPath.h"
#include "engine/math/Mathf.h"

using namespace nimbrel;

namespace {

// Spaces the points evenly in the horizontal plane at height y, starting at (radius, y, 0). The
// first point is not repeated at the end, since the path closes itself; with a count of 8 the step
// is 45 degrees and the last point lies at 315.
std::vector<Vector3> Circle(float radius, int count, float y = 1.5f) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
    return points;
}

TEST(BezierPath, AClosedCurveThroughEveryAnchorCloseToTheCircleItsAnchorsSpan) {
    const BezierPath path(Circle(20, 8));
    ASSERT_FALSE(path.IsEmpty());
    // The circumference is about 125.7, so the 1% tolerance allows roughly 1.26 either way.
    EXPECT_NEAR(path.Length(), 2.0f * Mathf::PI * 20.0f, 0.01f * 2.0f * Mathf::PI * 20.0f);
    for (const Vector3& anchor : path.Anchors()) {
        const float d = path.GetClosestDistanceAlongPath(anchor);
        EXPECT_LT(Vector3::Distance(path.GetPointAtDistance(d), anchor), 1e-3f);
        EXPECT_NEAR(Vector3::Distance(anchor, {0, 1.5f, 0}), 20.0f, 1e-3f);
    }
    // Halfway between two anchors it stays near the circle too.
    for (float d = 0; d < path.Length(); d += 3.3f)
        EXPECT_NEAR(Vector3::Distance(path.GetPointAtDistance(d), {0, 1.5f, 0}), 20.0f, 0.3f) << d;
}

TEST(BezierPath, DistancesWrapAroundTheLoop) {
    const BezierPath path(Circle(10, 6));
    const float length = path.Length();
    const Vector3 p = path.GetPointAtDistance(5.0f);
    EXPECT_LT(Vector3::Distance(path.GetPointAtDistance(5.0f + length), p), 1e-3f);
    // With a length near 63 this asks for about -121, so negative distances must wrap too, across
    // more than one lap.
    EXPECT_LT(Vector3::Distance(path.GetPointAtDistance(5.0f - 2.0f * length), p), 1e-3f);
    // The circle is flat, so lifting the point straight up leaves its nearest place on the path
    // unchanged.
    EXPECT_NEAR(path.GetClosestDistanceAlongPath(p + Vector3(0, 0.5f, 0)), 5.0f, 1e-2f);
    EXPECT_LT(Vector3::Distance(path.GetPointAtDistance(0), path.Anchors()[0]), 1e-4f);
}

TEST(BezierPath, DegenerateAnchorsGiveNoPathAndHugeOnesAreCapped) {
    const float nan = std::nanf("");
    for (const std::vector<Vector3>& anchors :
         {std::vector<Vector3>{},
          {{1, 2, 3}},
          {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
          {{0, 0, 0}, {nan, 0, 0}},
          // At the float limit the control polygon's length is NaN (the sanitizer build stops on its cast).
          {{0, 3.4e38f, 0}, {10, -3.4e38f, 0}, {0, 3.4e38f, 10}}}) {
        // No anchors, one anchor, coinciding anchors and non-finite ones all give an empty path,
        // whose queries still return zero values.
        const BezierPath path(anchors);
        EXPECT_TRUE(path.IsEmpty());
        EXPECT_EQ(path.Length(), 0.0f);
        EXPECT_EQ(path.GetPointAtDistance(3), Vector3::Zero());
        EXPECT_EQ(path.GetClosestDistanceAlongPath({1, 1, 1}), 0.0f);
    }
    // The straight triangle through these anchors measures about 2e7 + 2 × 1.41e7 = 4.8e7, so a
    // length above 4e7 shows that the vertex cap has not cut the loop short.
    const BezierPath huge({{-1e7f, 0, 0}, {1e7f, 0, 0}, {0, 0, 1e7f}});
    EXPECT_LE(huge.Vertices().size(), BezierPath::MAX_VERTICES);
    EXPECT_GT(huge.Length(), 4e7f);
}

}  // namespace
