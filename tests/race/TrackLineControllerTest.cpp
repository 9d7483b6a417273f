// The racing-line assistance: the projection of the drone onto the loop as a lap fraction, the jump test and
// the fallback points between gates, the worker's life with the setting and the track, and a flown lap.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentNames.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "engine/io/FileSystem.h"
#include "engine/render/LineRenderer.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "race/TrackLineController.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {
namespace {

class TrackLineControllerTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        Settings->VerifyFiles();
        for (int i = 0; i < 20 && !Settings->IsVerified(); ++i) Steps(1);
        ASSERT_TRUE(Settings->IsVerified());
        Settings->GeneralSettings().LineAssistance = 1;
        Line = Manager->GetGameObject()->GetComponentInChildren<TrackLineController>();
        ASSERT_NE(Line, nullptr);
        ASSERT_NO_FATAL_FAILURE(LoadMap(SceneNames::STADIUM));
    }
    void SetAssistance(int on) {
        Settings->GeneralSettings().LineAssistance = on;
        SettingsManager::OnGeneralSettingsChanged.Invoke(true);
    }
    LineRenderer* Renderer() const { return Generator->GetLineRenderer(); }
    // The worker projects the drone resting at the start, and the setting hides and shows the line.
    void ExpectAProjectionAndTheSettingTogglesTheLine() {
        EXPECT_TRUE(StepUntil([&] { return Line->PercentageWithOffset() > 0; }, 10));
        SetAssistance(0);
        EXPECT_FALSE(Line->IsCalculating());
        EXPECT_FALSE(Renderer()->Enabled()) << "line off in the settings hides it";
        SetAssistance(1);
        EXPECT_TRUE(Line->IsCalculating());
        EXPECT_TRUE(Renderer()->Enabled());
    }

    SettingsManager* Settings = nullptr;
    TrackLineController* Line = nullptr;
};

TEST_F(TrackLineControllerTest, TheFractionLooksAheadWrapsAtTheEndAndNeverDividesByZero) {
    ASSERT_TRUE(Generate(SceneNames::STADIUM, "Stadium Sprint"));
    Line->StopCalculatingPathPosition();
    const auto path = Generator->RacingLinePath();
    const float L = path->Length();
    constexpr float AHEAD = TrackLineController::IN_FRONT_OF_DRONE_METERS;
    Line->CalculateTrackPercentage(*path, L, path->GetPointAtDistance(0));
    EXPECT_NEAR(Line->PercentageWithOffset(), AHEAD / L, 1e-3f);
    // Half a metre before the end: 1 + (AHEAD - 0.5) / L, wrapped.
    Line->CalculateTrackPercentage(*path, L, path->GetPointAtDistance(L - 0.5f));
    EXPECT_NEAR(Line->PercentageWithOffset(), (AHEAD - 0.5f) / L, 2e-3f);
    // No length: nothing is divided and the fraction stays as it was.
    const float before = Line->PercentageWithOffset();
    Line->CalculateTrackPercentage(*path, 0, path->GetPointAtDistance(L / 2));
    EXPECT_EQ(Line->PercentageWithOffset(), before);
    EXPECT_FALSE(std::isnan(Line->PercentageWithOffset()));
    const BezierPath empty(std::vector<Vector3>{});
    Line->CalculateTrackPercentage(empty, L, {});
    EXPECT_EQ(Line->PercentageWithOffset(), before);
}

TEST_F(TrackLineControllerTest, AJumpHoldsTheLineBetweenGatesUntilTheNextGate) {
    ASSERT_TRUE(Generate(SceneNames::STADIUM, "Stadium Sprint"));
    Line->StopCalculatingPathPosition();
    const auto path = Generator->RacingLinePath();
    const float L = path->Length();
    // Cycles at set distances along the loop: steps of 0.005 of the lap pass, 0.02 is a jump.
    struct Step {
        float fraction;
        bool jump;
    };
    const Step steps[] = {{0.30f, false}, {0.305f, false}, {0.31f, false}, {0.33f, true}, {0.335f, true}};
    // A first cycle, then a gate activation (no points: one gate) to leave any jump it found against what
    // the stopped worker left. The worker may have stopped in jump mode (how many cycles it ran depends on
    // the machine), and a cycle in jump mode keeps the old fraction, so leave it before the first cycle too.
    const auto& gates = Lap->DetectionGates();
    ASSERT_GE(gates.size(), 3u);
    TrackLapController::OnGateActivated.Invoke(gates[0], gates[0]);
    Line->CalculationCycle(*path, L, path->GetPointAtDistance(0.297f * L));
    TrackLapController::OnGateActivated.Invoke(gates[0], gates[0]);
    float held = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fraction);
        Line->CalculationCycle(*path, L, path->GetPointAtDistance(s.fraction * L));
        EXPECT_EQ(Line->IsOutsideLineBounds(), s.jump);
        if (s.jump && held == 0) held = Line->PercentageWithOffset();
    }
    // With no fallback points the jump keeps the fraction it jumped to.
    EXPECT_EQ(Line->PercentageWithOffset(), held);

    // A gate activation leaves jump mode and lays fallback points back from the active gate.
    TrackLapController::OnGateActivated.Invoke(gates[1], gates[2]);
    EXPECT_FALSE(Line->IsOutsideLineBounds());
    const std::vector<float> points = Line->ManualPointsOnPath();
    const float a = path->GetClosestDistanceAlongPath(gates[2]->GetTransform()->Position());
    const float b = path->GetClosestDistanceAlongPath(gates[1]->GetTransform()->Position());
    ASSERT_EQ(points.size(), static_cast<size_t>(std::floor(a - b)));
    EXPECT_FLOAT_EQ(points.front(), a);
    EXPECT_FLOAT_EQ(points.back(), a - static_cast<float>(points.size() - 1));
    // Jumping now pins the fraction to the stretch between those two gates.
    Line->CalculationCycle(*path, L, path->GetPointAtDistance(b + 2));
    Line->CalculationCycle(*path, L, path->GetPointAtDistance(std::fmod(a + 0.4f * L, L)));
    ASSERT_TRUE(Line->IsOutsideLineBounds());
    const float pinned = Line->PercentageWithOffset() - TrackLineController::IN_FRONT_OF_DRONE_METERS / L;
    EXPECT_GE(pinned * L, b - 1.0f);
    EXPECT_LE(pinned * L, a + 1.0f);

    // A gate behind the loop's start wraps; one gate on its own gives no points.
    TrackLapController::OnGateActivated.Invoke(gates.back(), gates[0]);
    EXPECT_FALSE(Line->ManualPointsOnPath().empty());
    EXPECT_LE(static_cast<int>(Line->ManualPointsOnPath().size()), TrackLineController::MAX_MANUAL_POINTS);
    TrackLapController::OnGateActivated.Invoke(gates[0], gates[0]);
    EXPECT_TRUE(Line->ManualPointsOnPath().empty());
}

TEST_F(TrackLineControllerTest, TheWorkerRunsOnlyWhileAssistanceIsOnAndTheTrackHasALine) {
    ASSERT_TRUE(Generate(SceneNames::STADIUM, "Stadium Sprint"));
    EXPECT_TRUE(Renderer()->Enabled());
    EXPECT_TRUE(Line->IsCalculating());
    ExpectAProjectionAndTheSettingTogglesTheLine();

    Manager->DestroyTrack(false);
    Steps(2);
    EXPECT_FALSE(Line->IsCalculating()) << "the worker has ended with its track";
    // A free flight has no line: turning assistance on shows nothing and starts nothing.
    ASSERT_TRUE(Generate(SceneNames::STADIUM, "Stadium Free Flight"));
    SetAssistance(0);
    SetAssistance(1);
    EXPECT_FALSE(Line->IsCalculating());
    EXPECT_FALSE(Renderer()->Enabled());
}

// A track file whose Length is none still has a racing line: the line's measured length is used, with one
// warning, and the setting hides and shows the line as on any track.
TEST_F(TrackLineControllerTest, ATrackWithoutALengthUsesItsLinesOwnAndTheSettingStillHidesIt) {
    TrackData sprint;
    ASSERT_EQ(RaceFiles::ReadTrack(RaceFiles::TrackFilePath(SceneNames::STADIUM, "Stadium Sprint"), sprint),
              RaceFiles::ReadResult::LOADED);
    for (const float length : {0.0f, -12.0f}) {
        SCOPED_TRACE(length);
        sprint.Length = length;
        ASSERT_TRUE(FileSystem::WriteAllText(
            NimbrelPaths::GetTrackDataPerMapAndTrack(SceneNames::STADIUM, "No Length"), ToJson(sprint)));
        if (Generator->TrackData()) {
            Manager->DestroyTrack(false);
            Steps(2);
        }
        LogCapture log;
        ASSERT_TRUE(Generate(SceneNames::STADIUM, "No Length"));
        EXPECT_TRUE(Line->IsCalculating());
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1);
        EXPECT_TRUE(log.Contains("is no length"));
        ExpectAProjectionAndTheSettingTogglesTheLine();
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1) << "said once";
    }
}

TEST_F(TrackLineControllerTest, TheFractionRisesAlongAFlownLap) {
    ASSERT_TRUE(Generate(SceneNames::STADIUM, "Stadium Sprint"));
    // The cycles are run here, one per physics step, so the flight and the projection keep step.
    Line->StopCalculatingPathPosition();
    const auto path = Generator->RacingLinePath();
    const float L = Generator->TrackData()->Length;
    PathPilot* pilot = Pilot();
    pilot->Loop = path;
    pilot->Distance = path->GetClosestDistanceAlongPath(TimingGatePositions()[0]) - 10.0f;
    pilot->Speed = 20.0f;
    Steps(1);
    Line->CalculationCycle(*path, L, DronePosition());
    // As at the race's start: the start gate becomes active.
    TrackLapController::OnGateActivated.Invoke(Lap->DetectionGates().back(), Lap->DetectionGates().front());
    std::vector<float> fractions;
    for (int i = 0; i < static_cast<int>(L / 20.0f / STEP); ++i) {
        Steps(1);
        Line->CalculationCycle(*path, L, DronePosition());
        fractions.push_back(Line->PercentageWithOffset());
        ASSERT_FALSE(Line->IsOutsideLineBounds()) << "a flown lap is no jump, step " << i;
    }
    int wraps = 0;
    for (size_t i = 1; i < fractions.size(); ++i) {
        if (fractions[i] + 0.5f < fractions[i - 1]) {
            ++wraps;
            continue;
        }
        EXPECT_GE(fractions[i] + 1e-4f, fractions[i - 1]) << i;
    }
    EXPECT_LE(wraps, 1);
    // The frame hands the fraction and the shown share to the line's material.
    Steps(1);
    EXPECT_EQ(Renderer()->GetMaterial()->GetFloat(TrackLineController::SHADER_KEY_WORD_UPDATE_LINE),
              Line->PercentageWithOffset());
    EXPECT_NEAR(Renderer()->GetMaterial()->GetFloat(TrackLineController::SHADER_KEY_WORD_VIEWABLE_PORTION),
                TrackLineController::LINE_LENGTH_METERS / path->Length() * 100, 1e-4f);
}

}  // namespace
}  // namespace nimbrel::testing
