// The success rule of each lesson, met and not met, fed step by step without a drone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "training/ArmTraining.h"
#include "training/FlightModesTraining.h"
#include "training/PitchThrottleTraining.h"
#include "training/RollThrottleTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TurnTraining.h"
#include "training/YawTraining.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// Fixture for the lesson rules: a test puts a lesson in the PILOT state with Flying, feeds it
// heights, positions, switches or rotations by direct calls, and reads the outcome from its flags
// and from Ended. The lessons report through static events, so a test listens to those it needs.
// The cases of a table each get a lesson of their own, which makes progress left by one case
// invisible to the next.
class LessonRulesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TrainingBase::SetActiveTrainingCorrection.Add(this, [this](bool on) { Correction.push_back(on); });
    }
    void TearDown() override {
        // gtest builds a new fixture object for each test while the event is static, so a listener
        // left here would write into a destroyed Correction.
        TrainingBase::SetActiveTrainingCorrection.Remove(this);
        EngineTest::TearDown();
    }
    // A lesson in flight; no managers exist, so it frees and locks nothing.
    template <class T>
    T* Flying() {
        // Entering PILOT may already send events (the pitch and throttle lesson announces its full
        // distance), so tests that record events clear their lists after this call, not before.
        auto* lesson = GameObject::Create("Lesson")->AddComponent<T>();
        lesson->ChangeTrainingState(TrainingState::PILOT);
        return lesson;
    }
    // Success shows as the DESTROY state. The object is still there to be queried afterwards, and
    // the test destroys it itself.
    static bool Ended(const TrainingBase* lesson) { return lesson->State() == TrainingState::DESTROY; }

    LogCapture Logs;  // no managers: their absence is logged
    // Each value the correction event sent, in order. It grows over the whole test unless the test
    // clears it.
    std::vector<bool> Correction;
};

// Segments of (height, steps); the count runs only strictly inside 5 < y < 20 and resumes where it stopped.
TEST_F(LessonRulesTest, ThrottleCountsTenSecondsInsideTheBand) {
    struct Case {
        const char* Name;
        std::vector<std::pair<float, int>> Segments;
        bool Succeeds;
    };
    // A step is worth 0.02 s, so ten seconds are 500 steps. The resumed case adds up 300 + 202 =
    // 502 steps in the band and would end early if the 250 steps at 25 and 2 counted. The short
    // one has 300 + 150 = 450 and must have 1 s left.
    const Case cases[] = {
        {"the band's edges are outside it", {{5.0f, 600}, {20.0f, 600}}, false},
        {"nine seconds inside", {{10.0f, 450}}, false},
        {"ten seconds in one go", {{10.0f, 502}}, true},
        {"interrupted, then resumed", {{6.0f, 300}, {25.0f, 200}, {2.0f, 50}, {19.9f, 202}}, true},
        {"interrupted, short of the total", {{6.0f, 300}, {25.0f, 200}, {19.9f, 150}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* lesson = Flying<ThrottleTraining>();
        int inside = 0;
        for (auto [height, steps] : c.Segments)
            for (int i = 0; i < steps && !Ended(lesson); ++i) {
                lesson->TestAltitude(height);
                // Counted after the call, so the step that ends the lesson is included.
                inside += (height > 5.0f && height < 20.0f) ? 1 : 0;
            }
        EXPECT_EQ(Ended(lesson), c.Succeeds);
        if (c.Succeeds) {
            // The first in-band step after the clock ran out, give or take the sum's rounding.
            EXPECT_GE(inside, 501);
            EXPECT_LE(inside, 502);
        } else {
            // The clock is lowered step by step in floats, so the sum drifts slightly from the
            // product; hence the tolerance. With no step inside the band the full 10 s must
            // remain.
            EXPECT_NEAR(lesson->TimeLeft(), 10.0f - 0.02f * static_cast<float>(inside), 1e-3f);
        }
        Destroy(lesson->GetGameObject());
    }
}

TEST_F(LessonRulesTest, PitchThrottleNeedsTheWholeDistanceAheadOfTheStart) {
    std::vector<float> distances;
    PitchThrottleTraining::OnPitchThrottleTrainingDistanceLeftUpdate.Add(
        this, [&](float left) { distances.push_back(left); });
    struct Case {
        const char* Name;
        std::vector<float> X;
        bool Succeeds;
        // One entry for each position at or ahead of the start, so it can be shorter than X;
        // positions behind the start send no distance.
        std::vector<float> DistancesLeft;
        // One entry for each position fed, true where the correction is shown.
        std::vector<bool> Correction;
    };
    // The distance left is 125 minus the position, not the path flown: at 40 it is 85, the retreat
    // to -20 only shows the correction, and reaching 125 leaves 0. Behind the start, -2.5 is still
    // tolerated while -5 is not.
    const Case cases[] = {
        {"behind the start: correction, no distance", {-5.0f}, false, {}, {true}},
        {"settling on the start pose is no wrong way",
         {-0.02f, -2.5f, 0.0f},
         false,
         {125.0f},
         {false, false, false}},
        {"just short", {60.0f, 124.9f}, false, {65.0f, 0.1f}, {false, false}},
        {"backing up costs nothing", {40.0f, -20.0f, 125.0f}, true, {85.0f, 0.0f}, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* lesson = Flying<PitchThrottleTraining>();
        distances.clear();  // PILOT announces the full 125 first
        Correction.clear();
        for (float x : c.X) lesson->TestPosition(x);
        EXPECT_EQ(Ended(lesson), c.Succeeds);
        // Must stop the test on a mismatch, because the loop below indexes the expected list by
        // the size of the recorded one.
        ASSERT_EQ(distances.size(), c.DistancesLeft.size());
        for (size_t i = 0; i < distances.size(); ++i) EXPECT_NEAR(distances[i], c.DistancesLeft[i], 1e-4f);
        EXPECT_EQ(Correction, c.Correction);
        Destroy(lesson->GetGameObject());
    }
    PitchThrottleTraining::OnPitchThrottleTrainingDistanceLeftUpdate.Remove(this);
}

TEST_F(LessonRulesTest, RollThrottleReachesTheRightSideThenTheLeft) {
    std::vector<float> positions;
    RollThrottleTraining::OnRollThrottleTrainingDronePositionUpdate.Add(
        this, [&](float z) { positions.push_back(z); });
    struct Case {
        const char* Name;
        std::vector<float> Z;
        bool Right, Left;
        std::vector<float> Positions;  // only inside the ±50 band
    };
    // The right side is the negative one: -50 reaches it and +50 reaches the left, which counts
    // only after the right. In the case of both sides, -51 sets the right flag and sends no
    // position, 0 and 49 are sent, and 50 sets the left flag and ends the lesson.
    const Case cases[] = {
        {"left first shows the correction and counts nothing", {10.0f, 50.0f}, false, false, {10.0f}},
        {"right side reached, left not yet", {-20.0f, -50.0f, 30.0f}, true, false, {-20.0f, 30.0f}},
        {"both sides", {-51.0f, 0.0f, 49.0f, 50.0f}, true, true, {0.0f, 49.0f}},
        {"the right side again after it counts for nothing", {-50.0f, -60.0f}, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* lesson = Flying<RollThrottleTraining>();
        positions.clear();
        for (float z : c.Z) lesson->TestPosition(z);
        EXPECT_EQ(lesson->RightSide(), c.Right);
        EXPECT_EQ(lesson->LeftSide(), c.Left);
        EXPECT_EQ(Ended(lesson), c.Right && c.Left);
        // Compared exactly, so the event has to pass on z unchanged, without scaling or rounding.
        EXPECT_EQ(positions, c.Positions);
        Destroy(lesson->GetGameObject());
    }
    // The event outlives this test, and the listener holds a reference to the local vector.
    RollThrottleTraining::OnRollThrottleTrainingDronePositionUpdate.Remove(this);
}

TEST_F(LessonRulesTest, ArmingCountsAnArmThenADisarm) {
    struct Case {
        const char* Name;
        std::vector<bool> Switches;
        bool Succeeds;
    };
    const Case cases[] = {
        {"a disarm first counts for nothing", {false, true}, false},
        {"arm, then disarm", {false, true, false}, true},
        {"arming twice is one arm", {true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* lesson = Flying<ArmTraining>();
        for (bool armed : c.Switches) lesson->OnArmStateUpdate(armed);
        EXPECT_FALSE(Ended(lesson)) << "success waits for the physics step";
        // The switches are only noted when they arrive; this step turns a completed arm and disarm
        // into the end of the lesson.
        lesson->FixedUpdate();
        EXPECT_EQ(Ended(lesson), c.Succeeds);
        Destroy(lesson->GetGameObject());
    }
}

TEST_F(LessonRulesTest, FlightModesFliesThirtySecondsInEachMode) {
    auto* lesson = Flying<FlightModesTraining>();
    int steps = 0;
    std::vector<int> modeChanges;
    // Three modes take about 4503 steps, so the cap of 5000 only matters for a lesson that never
    // ends, which would otherwise hang the test.
    while (!Ended(lesson) && steps < 5000) {
        const int before = lesson->ModesDone();
        lesson->StepClock();
        ++steps;
        if (lesson->ModesDone() != before) modeChanges.push_back(steps);
    }
    ASSERT_EQ(modeChanges.size(), 3u);
    // 1500 steps of 0.02 s per mode, and the switching step itself.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(modeChanges[i], static_cast<int>(1501 * (i + 1)));
        // The allowance grows by two steps a mode, since each switch inherits the rounding of the
        // earlier ones: 1501 to 1503, then 3002 to 3006, then 4503 to 4509.
        EXPECT_LE(modeChanges[i], static_cast<int>(1501 * (i + 1) + 2 * (i + 1)));
    }
    EXPECT_TRUE(Ended(lesson));
}

TEST_F(LessonRulesTest, TurnHelpersRoundHalfToEvenAndWrapAngles) {
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. For -0.5 a negative zero would
    // pass too, as it compares equal to 0.
    const std::pair<float, float> rounding[] = {{0.4f, 0},  {0.5f, 0},   {1.5f, 2},   {2.5f, 2},
                                                {-0.5f, 0}, {-1.5f, -2}, {-2.6f, -3}, {3.49f, 3}};
    for (auto [in, out] : rounding) EXPECT_EQ(TurnTraining::RoundHalfToEven(in), out) << in;
    // From, to, and the expected signed shortest turn. A half turn stays +180 while 181 becomes
    // -179; from 10 to -200 is -210, which wraps to 150.
    const float deltas[][3] = {{0, 350, -10}, {350, 0, 10}, {0, 180, 180}, {0, 181, -179}, {10, -200, 150}};
    for (auto& d : deltas) EXPECT_FLOAT_EQ(TurnTraining::DeltaAngle(d[0], d[1]), d[2]) << d[0] << " " << d[1];
}

// Successive rotation steps: (rate, angle). The first rotation of the yaw lesson turns with rate >= 0.
TEST_F(LessonRulesTest, TurnsCountALeaveAndAReturnToTheTrackingAngle) {
    struct Step {
        float Rate, Angle;
    };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        int StartedAt;  // index of the step that sets the started flag, -1 none
        int FirstAt;    // index of the step that completes the first rotation, -1 none
        bool Second;
    };
    // The first angle becomes the tracking angle. In the full circle from 0, the angles 20 and 90
    // leave the flag down, 185 raises it, 355 does not complete the turn and 5 does. In the second
    // case 350 is exactly 10 away and sets nothing, 300 raises the flag, 15 is still too far and 9
    // completes.
    const Case cases[] = {
        {"round the full circle",
         {{1, 0}, {1, 20}, {1, 90}, {1, 185}, {1, 300}, {1, 355}, {1, 5}},
         3,
         6,
         false},
        {"exactly 10 degrees away sets nothing",
         {{1, 0}, {1, 350}, {1, 300}, {1, 200}, {1, 100}, {1, 15}, {1, 9}},
         2,
         6,
         false},
        {"a slow rate counts for either way", {{0, 0}, {0.0f, 300}, {0, 5}}, 1, 2, false},
        {"a wrong-way step drops the tracking",
         {{1, 0}, {1, 300}, {-1, 290}, {1, 290}, {1, 5}, {1, 200}, {1, 285}},
         1,
         6,
         false},
        {"both ways", {{1, 100}, {1, 290}, {1, 95}, {-1, 60}, {-1, 105}}, 1, 2, true},
        {"tracking near 355: only 345..360 completes", {{1, 355}, {1, 200}, {1, 2}, {1, 350}}, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* lesson = Flying<YawTraining>();
        int started = -1, first = -1;
        for (size_t i = 0; i < c.Steps.size() && !Ended(lesson); ++i) {
            lesson->TestRotation(c.Steps[i].Rate, c.Steps[i].Angle);
            // Only the first raise is kept: the wrong-way case expects step 1 although tracking
            // starts again later from 290.
            if (started < 0 && lesson->StartedMoving()) started = static_cast<int>(i);
            if (first < 0 && lesson->RightTurn()) first = static_cast<int>(i);
        }
        EXPECT_EQ(started, c.StartedAt);
        EXPECT_EQ(first, c.FirstAt);
        EXPECT_EQ(lesson->LeftTurn(), c.Second);
        // The step that completes the second rotation ends the lesson.
        EXPECT_EQ(Ended(lesson), c.Second);
        Destroy(lesson->GetGameObject());
    }
}

TEST_F(LessonRulesTest, ARestartKeepsTheFirstTurnAndDropsTheTracking) {
    auto* lesson = Flying<YawTraining>();
    // A whole first rotation: 0 is tracked, 200 leaves it and 5 returns to within 10 degrees.
    for (float angle : {0.0f, 200.0f, 5.0f}) lesson->TestRotation(1, angle);
    ASSERT_TRUE(lesson->RightTurn());
    // The opposite rate begins the second rotation, and 300 takes it far enough to raise the flag,
    // so the restart has something to drop.
    lesson->TestRotation(-1, 0);
    lesson->TestRotation(-1, 300);
    ASSERT_TRUE(lesson->StartedMoving());
    lesson->OnGameSceneRestart();
    EXPECT_TRUE(lesson->RightTurn());
    EXPECT_FALSE(lesson->IsTracking());
    EXPECT_FALSE(lesson->StartedMoving());
    // Tracking starts afresh from the angle after the restart.
    lesson->TestRotation(-1, 40);
    EXPECT_FLOAT_EQ(lesson->TrackingAngle(), 40);
}

}  // namespace

namespace {

// What the panel and the display receive when a lesson fills them, in order; no controller is connected, so
// the device picture is the on-screen sticks'.
TEST_F(LessonRulesTest, TheLessonFillsThePanelInOrderAndSendsNoEmptyTerm) {
    std::vector<std::string> heard;
    auto hear = [&](const char* what) {
        // The literal's pointer is copied into the listener while the list is held by reference,
        // so one list keeps the order across all events.
        return [&heard, what](const std::string& text) { heard.push_back(std::string(what) + ":" + text); };
    };
    TrainingBase::OnClearUI.Add(&heard, [&] { heard.push_back("clear"); });
    TrainingBase::OnTitleUpdate.Add(&heard, hear("title"));
    TrainingBase::OnTextArea1Update.Add(&heard, hear("text1"));
    TrainingBase::OnTextArea2Update.Add(&heard, hear("text2"));
    TrainingBase::OnTrainingInstructionsUpdate.Add(&heard, hear("instructions"));
    TrainingBase::OnTrainingCorrectionUpdate.Add(&heard, hear("correction"));
    TrainingBase::OnImageArea1Update.Add(&heard, hear("image1"));
    TrainingBase::OnImageArea2Update.Add(&heard, hear("image2"));
    const TrainingBase::Pictures pictures{"Radio", "Gamepad", "Keyboard", "Mobile", "Drone"};
    struct Case {
        const char* Name;
        TrainingBase::Terms Terms;
        std::vector<std::string> Heard;
    };
    // Terms are title, first text, second text, instructions, correction. The order heard differs
    // from that: the correction comes before the second text.
    const Case cases[] = {
        {"one text",
         {"T", "D1", "", "I", ""},
         {"clear", "title:T", "text1:D1", "instructions:I", "image1:Mobile", "image2:Drone"}},
        {"a second text and a correction: the device picture all the same",
         {"T", "D1", "D2", "", "C"},
         {"clear", "title:T", "text1:D1", "correction:C", "text2:D2", "image1:Mobile", "image2:Drone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Not made with Flying, as the lesson need not be in flight for UpdateUI to be called
        // directly.
        auto* lesson = GameObject::Create("Lesson")->AddComponent<YawTraining>();
        lesson->SetTerms(c.Terms);
        lesson->SetPictures(pictures);
        // Drops whatever creation and the setters may have sent, so only UpdateUI's own messages
        // are compared.
        heard.clear();
        lesson->UpdateUI();
        EXPECT_EQ(heard, c.Heard);
        Destroy(lesson->GetGameObject());
    }
    // These seven events share one type and fit in one list; the clear event carries no text and
    // is removed separately.
    for (auto* e :
         {&TrainingBase::OnTitleUpdate, &TrainingBase::OnTextArea1Update, &TrainingBase::OnTextArea2Update,
          &TrainingBase::OnTrainingInstructionsUpdate, &TrainingBase::OnTrainingCorrectionUpdate,
          &TrainingBase::OnImageArea1Update, &TrainingBase::OnImageArea2Update})
        e->Remove(&heard);
    TrainingBase::OnClearUI.Remove(&heard);
}

}  // namespace
