#include <gtest/gtest.h>

#include "content/ContentNames.h"
#include "content/GateTemplates.h"
#include "core/NimbrelPaths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "support/LogCapture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

class TrackGeneratorTest : public RaceTest {
protected:
    void WriteTrack(const std::string& map, const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileSystem::WriteAllText(NimbrelPaths::GetTrackDataPerMapAndTrack(map, name), text));
    }
};

struct EventOrder {
    EventOrder() {
        TrackGeneratorController::OnTrackGenerated.Add(this, [this] { Events.push_back("Generated"); });
        TrackGeneratorController::OnTrackPreDestroyed.Add(this, [this] { Events.push_back("PreDestroyed"); });
        TrackGeneratorController::OnTrackDestroyed.Add(this, [this] { Events.push_back("Destroyed"); });
        TrackGeneratorController::OnTrackLoadFailed.Add(
            this, [this](const std::string&) { Events.push_back("Failed"); });
    }
    ~EventOrder() {
        TrackGeneratorController::OnTrackGenerated.Remove(this);
        TrackGeneratorController::OnTrackPreDestroyed.Remove(this);
        TrackGeneratorController::OnTrackDestroyed.Remove(this);
        TrackGeneratorController::OnTrackLoadFailed.Remove(this);
    }
    std::vector<std::string> Events;
};

TEST_F(TrackGeneratorTest, ATrackStandsOnALaterFrameWithItsGatesAndTheDroneAtTheStart) {
    LoadMap(SceneNames::STADIUM);
    TrackData file;
    ASSERT_EQ(RaceFiles::ReadTrack(RaceFiles::TrackFilePath("Stadium", "Stadium Loop"), file),
              RaceFiles::ReadResult::LOADED);
    EventOrder order;
    std::vector<std::string> calls;
    TrackGeneratorController::OnTrackGenerated.Add(&calls, [&] { calls.push_back("event"); });
    Generator->GenerateTrack("Stadium", "Stadium Loop", [&] { calls.push_back("callback"); });
    EXPECT_TRUE(calls.empty()) << "returns at once";
    EXPECT_EQ(Generator->TrackData(), nullptr);
    {
        LogCapture log;
        Generator->GenerateTrack("Stadium", "Stadium Sprint", [&] { calls.push_back("refused"); });
        EXPECT_TRUE(log.Contains("TrackGeneratorController :: LoadTrackData :: Already loading something."));
    }
    Steps(1);
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    TrackGeneratorController::OnTrackGenerated.Remove(&calls);
    EXPECT_EQ(calls, (std::vector<std::string>{"event", "callback"}));
    ASSERT_TRUE(StepUntil([&] { return !Spawner->IsRepositioning(); }));
    EXPECT_LT(Vector3::Distance(DronePosition(), file.DronePosition.ToVector3()), 0.05f);

    Transform* visual = Generator->TransformVisualParent();
    ASSERT_EQ(visual->ChildCount(), static_cast<int>(file.VisualGateData.size()));
    for (int i = 0; i < visual->ChildCount(); ++i) {
        Transform* gate = visual->GetChild(i);
        EXPECT_EQ(gate->GetGameObject()->Name(), file.VisualGateData[static_cast<size_t>(i)].PrefabName);
        EXPECT_LT(Vector3::Distance(gate->Position(),
                                    file.VisualGateData[static_cast<size_t>(i)].LocalPosition.ToVector3()),
                  1e-4f);
    }
    Transform* detectors = Generator->TransfromDetectorParent();
    ASSERT_EQ(detectors->ChildCount(), static_cast<int>(file.TimerGateData.size()));
    for (int i = 0; i < detectors->ChildCount(); ++i) {
        const GateData& entry = file.TimerGateData[static_cast<size_t>(i)];
        auto* gate = detectors->GetChild(i)->GetGameObject()->GetComponent<DetectionGate>();
        ASSERT_NE(gate, nullptr);
        EXPECT_LT(Vector3::Distance(gate->GetTransform()->Position(), entry.LocalPosition.ToVector3()),
                  1e-4f);
        EXPECT_LT(Quaternion::Angle(gate->GetTransform()->Rotation(), entry.LocalRotation.ToQuaternion()),
                  0.01f);
        EXPECT_EQ(gate->GetBoxColliderSize(), Vector3(entry.LocalScale.X, entry.LocalScale.Y, 0.4f));
        EXPECT_EQ(gate->GetTransform()->LocalScale(), Vector3::One()) << "the template's scale stays";
        // Only the start gate waits for the drone.
        EXPECT_EQ(gate->GetGameObject()->ActiveSelf(), i == 0);
    }
    LineRenderer* line = Generator->GetLineRenderer();
    EXPECT_TRUE(line->Enabled());
    const auto path = Generator->RacingLinePath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(line->PositionCount(), static_cast<int>(std::floor(path->Length() / 0.1f)) + 1);
    EXPECT_EQ(line->GetPosition(0), line->GetPosition(line->PositionCount() - 1));

    {
        LogCapture log;
        Generator->GenerateTrack("Stadium", "Stadium Sprint", [&] { calls.push_back("refused"); });
        EXPECT_TRUE(log.Contains("Can't generate new track, because one is already loaded!"));
    }
    // Torn down and built again in the same frame: only the new track's gates stand under the parents.
    Generator->DestroyTrack(false);
    EXPECT_EQ(detectors->ChildCount(), 0);
    EXPECT_FALSE(line->Enabled());
    ASSERT_TRUE(Generate("Stadium", "Stadium Sprint"));
    TrackData sprint;
    RaceFiles::ReadTrack(RaceFiles::TrackFilePath("Stadium", "Stadium Sprint"), sprint);
    EXPECT_EQ(detectors->ChildCount(), static_cast<int>(sprint.TimerGateData.size()));
    EXPECT_EQ(order.Events,
              (std::vector<std::string>{"Generated", "PreDestroyed", "Destroyed", "Generated"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "refused"), 0);
}

TEST_F(TrackGeneratorTest, AMissingOrBrokenFileEndsTheLoadWithOneLineAndNoTrack) {
    LoadMap(SceneNames::QUARRY);
    WriteTrack("Quarry", "Broken", R"({"TrackType":1,"TimerGateData":[{"LocalPosition":"here"}]})");
    WriteTrack("Quarry", "Not Json", "{\"TrackType\":");
    struct Case {
        const char* track;
        const char* line;
    };
    const Case cases[] = {
        {"Nowhere", "TrackGeneratorController :: LoadTrackData :: Track with name of '"},
        {"Broken", "cannot be parsed"},
        {"Not Json", "cannot be parsed"},
        {"../Stadium/Stadium Loop", "is not a valid name"},
    };
    const Vector3 before = DronePosition();
    for (const Case& c : cases) {
        EventOrder order;
        LogCapture log;
        bool done = false, failed = false;
        Generator->GenerateTrack(
            "Quarry", c.track, [&] { done = true; }, [&] { failed = true; });
        ASSERT_TRUE(StepUntil([&] { return failed || done; }));
        EXPECT_TRUE(failed) << c.track;
        EXPECT_FALSE(done) << c.track;
        EXPECT_EQ(order.Events, std::vector<std::string>{"Failed"}) << c.track;
        EXPECT_TRUE(log.Contains(c.line)) << c.track;
        EXPECT_EQ(Generator->TrackData(), nullptr);
        EXPECT_FALSE(Generator->IsLoading());
        EXPECT_EQ(Generator->TransfromDetectorParent()->ChildCount(), 0);
    }
    EXPECT_LT(Vector3::Distance(DronePosition(), before), 0.05f) << "the drone is not moved";
    LogCapture log;
    Generator->DestroyTrack(false);
    Generator->ResetDronePosition();
    EXPECT_TRUE(log.Contains("Can't destroy track, because it hasn't been loaded yet!"));
    EXPECT_EQ(log.Count(LogLevel::ERROR) + log.Count(LogLevel::WARNING), 2);
}

TEST_F(TrackGeneratorTest, DecorationGatesAreMatchedByExactNameAndEveryMatchIsPlaced) {
    LoadMap(SceneNames::WAREHOUSE);
    WriteTrack("Warehouse", "Gates",
               R"({"VisualGateData":[{"PrefabName":"GateSquare"},{"PrefabName":"gatesquare"},
        {"PrefabName":"FlagPair","LocalScale":{"X":2,"Y":2,"Z":2}}],"BezierLapPoints":[{"X":1}]})");
    Generator->SetPrefabsVisualGates(
        {GateTemplates::SQUARE, "", GateTemplates::FLAGS, GateTemplates::SQUARE});
    LogCapture log;
    ASSERT_TRUE(Generate("Warehouse", "Gates"));
    Transform* visual = Generator->TransformVisualParent();
    std::vector<std::string> names;
    for (int i = 0; i < visual->ChildCount(); ++i)
        names.push_back(visual->GetChild(i)->GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"GateSquare", "GateSquare", "FlagPair"}));
    EXPECT_EQ(visual->GetChild(2)->LocalScale(), Vector3(2, 2, 2));
    int missing = 0;
    for (const auto& line : log.Lines)
        missing +=
            line.Text == "TrackGeneratorController :: InstantiateTrackObjects :: Missing gate visual prefab.";
    EXPECT_EQ(missing, 3) << "one per gate entry and empty slot";
    // One anchor is no line, whatever the assistance setting.
    EXPECT_EQ(Generator->RacingLinePath(), nullptr);
    EXPECT_FALSE(Generator->GetLineRenderer()->Enabled());
    EXPECT_TRUE(Generator->IsFreestyle());
}

TEST_F(TrackGeneratorTest, ADestroyDuringALoadCancelsIt) {
    LoadMap(SceneNames::STADIUM);
    bool done = false;
    Generator->GenerateTrack("Stadium", "Stadium Loop", [&] { done = true; });
    LogCapture log;
    Generator->DestroyTrack(false);
    ASSERT_TRUE(StepUntil([&] { return !Generator->IsLoading(); }));
    Seconds(0.1f);
    EXPECT_FALSE(done);
    EXPECT_EQ(Generator->TrackData(), nullptr);
    EXPECT_EQ(Generator->TransfromDetectorParent()->ChildCount(), 0);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop")) << "the next flight is not refused";
}

}  // namespace
