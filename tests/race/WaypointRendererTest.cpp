// Bezier curves drawn through scene anchors: sampled in the middle of equal steps, following anchors that
// move, and a curve without its middle or end left out rather than read past its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/WaypointRenderer.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

using WaypointRendererTest = EngineTest;

// One child per curve with its anchors below it; an empty position skips that anchor.
struct Curve {
    std::vector<std::pair<const char*, Vector3>> Anchors;
};

WaypointRenderer* Build(const std::vector<Curve>& curves) {
    GameObject* root = GameObject::Create("Waypoints");
    int k = 0;
    for (const Curve& curve : curves) {
        GameObject* child = GameObject::Create("Curve " + std::to_string(k++), root->GetTransform());
        for (const auto& [name, position] : curve.Anchors) {
            GameObject* anchor = GameObject::Create(name, child->GetTransform());
            anchor->GetTransform()->SetPosition(position);
        }
    }
    return root->AddComponent<WaypointRenderer>();
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(WaypointRendererTest, CurvesAreSampledMidStepAndFollowTheirAnchors) {
    WaypointRenderer* renderer = Build({{{{"p0", {0, 0, 0}}, {"pm0", {5, 10, 0}}, {"p1", {10, 0, 0}}}},
                                        {{{"p0", {0, 0, 20}}, {"pm0", {0, 0, 25}}, {"p1", {0, 0, 30}}}}});
    Frames(1);
    EXPECT_EQ(renderer->amountOfFullPaths, 2);
    LineRenderer* line = renderer->Line();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PositionCount(), 10);
    // First curve at t = 0.1, 0.5 (its apex, half-way to the pull) and 0.9.
    ExpectNear(line->GetPosition(0), {1, 1.8f, 0});
    ExpectNear(line->GetPosition(2), {5, 5, 0});
    ExpectNear(line->GetPosition(4), {9, 1.8f, 0});
    // The straight second curve runs evenly from 21 to 29.
    ExpectNear(line->GetPosition(5), {0, 0, 21});
    ExpectNear(line->GetPosition(9), {0, 0, 29});

    // Moving an end anchor moves the curve the next frame.
    GameObject::Find("Waypoints")->GetTransform()->Find("Curve 0/p1")->SetPosition({10, 0, 10});
    Frames(1);
    ExpectNear(line->GetPosition(4), {9, 1.8f, 8.1f});
}

TEST_F(WaypointRendererTest, IncompleteCurvesAreLeftOutWithAWarning) {
    LogCapture log;
    WaypointRenderer* renderer =
        Build({{{{"p0", {0, 0, 0}}, {"pm0", {1, 0, 0}}, {"p1", {2, 0, 0}}}}, {{{"p0", {5, 0, 0}}}}});
    renderer->pointsInAPath = 3;
    Frames(2);
    EXPECT_EQ(renderer->amountOfFullPaths, 2);
    EXPECT_EQ(renderer->Line()->PositionCount(), 3);
    EXPECT_TRUE(log.Contains("drawing 1"));
}

TEST_F(WaypointRendererTest, SteadyFramesAllocateNothing) {
    Build({{{{"p0", {0, 0, 0}}, {"pm0", {5, 10, 0}}, {"p1", {10, 0, 0}}}}});
    Frames(3);
    AllocationScope counter;
    Frames(10);
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace nimbrel::testing
