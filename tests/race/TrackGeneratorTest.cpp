/*
 * Runs the real track generator on loaded maps and compares what it builds with the track file. A
 * test loads a map, picks or writes a track file, asks for the track and steps frames until a
 * callback or static event reports the end. It then looks at the children under the visual and
 * detector parents, the racing line, the drone's place and the log. The generator holds one track
 * at a time, so a track must be destroyed before the next is asked for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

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
    // The assertion returns from this helper alone. If the write fails, the test is marked as
    // failed but carries on with its next line.
    void WriteTrack(const std::string& map, const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileSystem::WriteAllText(NimbrelPaths::GetTrackDataPerMapAndTrack(map, name), text));
    }
};

// Lists the generator's events in the order they arrive. The events are static and outlive any
// test, and each handler is registered under this object's address. The destructor must therefore
// remove all four, or a later event would call into a dead object.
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
    // Read separately from the generator's own load, so the gates and the drone below are compared
    // with the file and not with the generator's copy of it.
    TrackData file;
    ASSERT_EQ(RaceFiles::ReadTrack(RaceFiles::TrackFilePath("Stadium", "Stadium Loop"), file),
              RaceFiles::ReadResult::LOADED);
    EventOrder order;
    std::vector<std::string> calls;
    TrackGeneratorController::OnTrackGenerated.Add(&calls, [&] { calls.push_back("event"); });
    // The handler and the callback write to the same list, so their order can be checked as well
    // as their number.
    Generator->GenerateTrack("Stadium", "Stadium Loop", [&] { calls.push_back("callback"); });
    EXPECT_TRUE(calls.empty()) << "returns at once";
    EXPECT_EQ(Generator->TrackData(), nullptr);
    {
        LogCapture log;
        // Asked for while the first load is still running. It must be turned away with a log line,
        // and its callback must not run, which the last check of this test confirms.
        Generator->GenerateTrack("Stadium", "Stadium Sprint", [&] { calls.push_back("refused"); });
        EXPECT_TRUE(log.Contains("TrackGeneratorController :: LoadTrackData :: Already loading something."));
    }
    Steps(1);
    ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
    TrackGeneratorController::OnTrackGenerated.Remove(&calls);
    // Listeners of the event hear of the track before the caller's own callback runs, each of them
    // once.
    EXPECT_EQ(calls, (std::vector<std::string>{"event", "callback"}));
    // The track is reported before the drone has settled, so its position means nothing until the
    // repositioning has ended.
    ASSERT_TRUE(StepUntil([&] { return !Spawner->IsRepositioning(); }));
    EXPECT_LT(Vector3::Distance(DronePosition(), file.DronePosition.ToVector3()), 0.05f);

    Transform* visual = Generator->TransformVisualParent();
    ASSERT_EQ(visual->ChildCount(), static_cast<int>(file.VisualGateData.size()));
    // Child i belongs to entry i of the file, so the gates have to be built in file order.
    // Comparing a world position with the file's local one works because the parent stands at the
    // origin here.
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
        // The opening takes its width and height from the file, while the depth is 0.4 whatever Z
        // the file gives.
        EXPECT_EQ(gate->GetBoxColliderSize(), Vector3(entry.LocalScale.X, entry.LocalScale.Y, 0.4f));
        EXPECT_EQ(gate->GetTransform()->LocalScale(), Vector3::One()) << "the template's scale stays";
        // Only the start gate waits for the drone.
        EXPECT_EQ(gate->GetGameObject()->ActiveSelf(), i == 0);
    }
    LineRenderer* line = Generator->GetLineRenderer();
    EXPECT_TRUE(line->Enabled());
    const auto path = Generator->RacingLinePath();
    ASSERT_NE(path, nullptr);
    // One point every 0.1 m plus the one at the start: a path of 25.04 m gives floor(250.4) + 1 =
    // 251 points.
    EXPECT_EQ(line->PositionCount(), static_cast<int>(std::floor(path->Length() / 0.1f)) + 1);
    // The path is a loop, so the drawn line has to end exactly on the point where it began.
    EXPECT_EQ(line->GetPosition(0), line->GetPosition(line->PositionCount() - 1));

    {
        LogCapture log;
        // A second way to be refused: nothing is loading any more, but a finished track still
        // stands. It has a log line of its own.
        Generator->GenerateTrack("Stadium", "Stadium Sprint", [&] { calls.push_back("refused"); });
        EXPECT_TRUE(log.Contains("Can't generate new track, because one is already loaded!"));
    }
    // Torn down and built again in the same frame: only the new track's gates stand under the parents.
    Generator->DestroyTrack(false);
    // No frame has run since the teardown, so the gates must leave their parent at once. Were they
    // to linger until the end of the frame, the next track's children would be counted together
    // with them.
    EXPECT_EQ(detectors->ChildCount(), 0);
    EXPECT_FALSE(line->Enabled());
    ASSERT_TRUE(Generate("Stadium", "Stadium Sprint"));
    TrackData sprint;
    RaceFiles::ReadTrack(RaceFiles::TrackFilePath("Stadium", "Stadium Sprint"), sprint);
    // The parent fetched for the first track is used again, as it stays while the gates under it
    // change.
    EXPECT_EQ(detectors->ChildCount(), static_cast<int>(sprint.TimerGateData.size()));
    // The two refused requests leave no trace in this list: no failure is announced for them.
    EXPECT_EQ(order.Events,
              (std::vector<std::string>{"Generated", "PreDestroyed", "Destroyed", "Generated"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "refused"), 0);
}

TEST_F(TrackGeneratorTest, AMissingOrBrokenFileEndsTheLoadWithOneLineAndNoTrack) {
    LoadMap(SceneNames::QUARRY);
    // Valid JSON with text where a position object belongs. The file below it breaks off in the
    // middle, so both kinds of parse failure are covered.
    WriteTrack("Quarry", "Broken", R"({"TrackType":1,"TimerGateData":[{"LocalPosition":"here"}]})");
    WriteTrack("Quarry", "Not Json", "{\"TrackType\":");
    struct Case {
        const char* track;
        const char* line;
    };
    // In order: no such file, two files that do not parse, and a name that would lead into another
    // map's directory. Each text is a fragment to be found in the log.
    const Case cases[] = {
        {"Nowhere", "TrackGeneratorController :: LoadTrackData :: Track with name of '"},
        {"Broken", "cannot be parsed"},
        {"Not Json", "cannot be parsed"},
        {"../Stadium/Stadium Loop", "is not a valid name"},
    };
    const Vector3 before = DronePosition();
    for (const Case& c : cases) {
        // Made afresh each round, so the list compared below holds this round's events and no
        // others.
        EventOrder order;
        LogCapture log;
        bool done = false, failed = false;
        Generator->GenerateTrack(
            "Quarry", c.track, [&] { done = true; }, [&] { failed = true; });
        // Waits for either callback, so a load that wrongly succeeds fails the checks below at
        // once and does not run into the time limit.
        ASSERT_TRUE(StepUntil([&] { return failed || done; }));
        EXPECT_TRUE(failed) << c.track;
        EXPECT_FALSE(done) << c.track;
        EXPECT_EQ(order.Events, std::vector<std::string>{"Failed"}) << c.track;
        EXPECT_TRUE(log.Contains(c.line)) << c.track;
        EXPECT_EQ(Generator->TrackData(), nullptr);
        // The generator has to be free again after a failure, otherwise the next round would be
        // refused as already loading and its own line would never appear.
        EXPECT_FALSE(Generator->IsLoading());
        EXPECT_EQ(Generator->TransfromDetectorParent()->ChildCount(), 0);
    }
    EXPECT_LT(Vector3::Distance(DronePosition(), before), 0.05f) << "the drone is not moved";
    LogCapture log;
    // With no track standing, neither call has anything to work on. Both must say so and change
    // nothing.
    Generator->DestroyTrack(false);
    Generator->ResetDronePosition();
    EXPECT_TRUE(log.Contains("Can't destroy track, because it hasn't been loaded yet!"));
    // Errors and warnings are added up, so the total is fixed at two for the two calls while the
    // level of each stays open.
    EXPECT_EQ(log.Count(LogLevel::ERROR) + log.Count(LogLevel::WARNING), 2);
}

TEST_F(TrackGeneratorTest, DecorationGatesAreMatchedByExactNameAndEveryMatchIsPlaced) {
    LoadMap(SceneNames::WAREHOUSE);
    // The second entry differs from the first in case alone and must match nothing. The single
    // anchor is there for the racing line checks at the end.
    WriteTrack("Warehouse", "Gates",
               R"({"VisualGateData":[{"PrefabName":"GateSquare"},{"PrefabName":"gatesquare"},
        {"PrefabName":"FlagPair","LocalScale":{"X":2,"Y":2,"Z":2}}],"BezierLapPoints":[{"X":1}]})");
    // SQUARE fills two slots and one slot is empty. "GateSquare" is therefore placed twice,
    // "FlagPair" once and "gatesquare" not at all, which makes three children.
    Generator->SetPrefabsVisualGates(
        {GateTemplates::SQUARE, "", GateTemplates::FLAGS, GateTemplates::SQUARE});
    LogCapture log;
    ASSERT_TRUE(Generate("Warehouse", "Gates"));
    Transform* visual = Generator->TransformVisualParent();
    std::vector<std::string> names;
    for (int i = 0; i < visual->ChildCount(); ++i)
        names.push_back(visual->GetChild(i)->GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"GateSquare", "GateSquare", "FlagPair"}));
    // The scale comes from the third entry. Its gate is child 2 because the unmatched entry left
    // no child behind.
    EXPECT_EQ(visual->GetChild(2)->LocalScale(), Vector3(2, 2, 2));
    int missing = 0;
    for (const auto& line : log.Lines)
        missing +=
            line.Text == "TrackGeneratorController :: InstantiateTrackObjects :: Missing gate visual prefab.";
    // Each of the three entries walks all the slots and meets the empty one once: 3 x 1 = 3. The
    // entry without a match adds no line of this wording.
    EXPECT_EQ(missing, 3) << "one per gate entry and empty slot";
    // One anchor is no line, whatever the assistance setting.
    EXPECT_EQ(Generator->RacingLinePath(), nullptr);
    EXPECT_FALSE(Generator->GetLineRenderer()->Enabled());
    // The file gives no track type, so the value from construction stands, which is free flight.
    EXPECT_TRUE(Generator->IsFreestyle());
}

TEST_F(TrackGeneratorTest, ADestroyDuringALoadCancelsIt) {
    LoadMap(SceneNames::STADIUM);
    bool done = false;
    Generator->GenerateTrack("Stadium", "Stadium Loop", [&] { done = true; });
    LogCapture log;
    // Comes before any frame has run since the request, so the load is still under way and there
    // is no finished track to tear down.
    Generator->DestroyTrack(false);
    ASSERT_TRUE(StepUntil([&] { return !Generator->IsLoading(); }));
    // The load has ended by now. These extra frames give a late callback the chance to show itself
    // before the checks.
    Seconds(0.1f);
    EXPECT_FALSE(done);
    EXPECT_EQ(Generator->TrackData(), nullptr);
    EXPECT_EQ(Generator->TransfromDetectorParent()->ChildCount(), 0);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop")) << "the next flight is not refused";
}

// Records where its object stands when it joins the scene, as a collider does when it joins the physics
// world.
struct PoseProbe : Component {
    // Notes the world position at the moment of joining. A later move does not change the entry,
    // so a gate that was placed first and moved afterwards would be caught.
    void OnEnable() override { Seen.push_back(GetTransform()->Position()); }
    // Shared by all probes, because the generator creates them and the test holds no pointer to
    // any. The list outlives the test and has to be cleared before use.
    static inline std::vector<Vector3> Seen;
};

// Before, every gate was built at its parent's origin and moved afterwards, so each new gate's colliders
// overlapped those of every gate built before it and the broadphase work grew with the square of the gates.
TEST_F(TrackGeneratorTest, GatesJoinTheSceneWhereTheyStand) {
    LoadMap(SceneNames::QUARRY);
    Templates::Register("PoseProbe", [](GameObject& root) { root.AddComponent<PoseProbe>(); });
    // The same template serves as decoration and as timing gate, so one list shows both, in the
    // order they were built.
    Generator->SetPrefabsVisualGates({"PoseProbe"});
    Generator->SetPrefabDetectionGate("PoseProbe");
    WriteTrack("Quarry", "Probes",
               R"({"TimerGateData":[{"LocalPosition":{"X":5,"Y":6,"Z":7},"LocalScale":{"X":3,"Y":3,"Z":1}}],)"
               R"("VisualGateData":[{"PrefabName":"PoseProbe","LocalPosition":{"X":-4,"Y":2,"Z":9}}]})");
    Transform* visual = Generator->TransformVisualParent();
    Transform* detectors = Generator->TransfromDetectorParent();
    // Moving the parents off the origin, each along a different axis, makes world and local
    // positions differ and tells the two kinds of gate apart.
    visual->SetPosition({100, 0, 0});
    detectors->SetPosition({0, 50, 0});
    // Cleared last before the build, so that the two entries expected below come from this track's
    // gates.
    PoseProbe::Seen.clear();
    ASSERT_TRUE(Generate("Quarry", "Probes"));
    ASSERT_EQ(PoseProbe::Seen.size(), 2u);
    // Decorations are built first. Parent plus local position gives (100, 0, 0) + (-4, 2, 9) =
    // (96, 2, 9), and for the timing gate (0, 50, 0) + (5, 6, 7) = (5, 56, 7). A gate that joined
    // before it was placed would have noted its parent's position.
    EXPECT_LT(Vector3::Distance(PoseProbe::Seen[0], {96, 2, 9}), 1e-4f);
    EXPECT_LT(Vector3::Distance(PoseProbe::Seen[1], {5, 56, 7}), 1e-4f);
    // The pose within the parent must still be the one in the file, so the parent's offset is not
    // baked into it.
    EXPECT_EQ(visual->GetChild(0)->LocalPosition(), Vector3(-4, 2, 9));
    Generator->DestroyTrack(false);
    visual->SetPosition(Vector3::Zero());
    detectors->SetPosition(Vector3::Zero());
    Generator->SetPrefabDetectionGate(GateTemplates::DETECTION_GATE);
}

// What a hostile file author can put in a track file, loaded through the real generator. Before, there was no
// bound on the gates, anchors or bytes of a file (a load grew with the square of the gates), degenerate
// timing gates stood silently, anchors at the float limit reached an integer conversion, and a decoration
// gate naming no template vanished silently.
TEST_F(TrackGeneratorTest, HostileTrackFilesLoadQuicklyOrAreRefusedWithTheirLine) {
    LoadMap(SceneNames::QUARRY);
    const size_t cap = RaceFiles::MAX_TRACK_GATES;
    // Repeats one entry as it stands. Its lists go one over the cap and are refused before
    // anything is built, so it does not matter that all the gates share one place.
    auto gates = [](size_t count, const std::string& entry) {
        std::string list = "[";
        for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + entry;
        return list + "]";
    };
    // Lays the gates out on a grid 8 m apart, 60 to a row. Gate 61 stands at X = (61 % 60) * 8 = 8
    // and Z = (61 / 60) * 8 = 8; the row number relies on the whole-number division happening
    // before the cast.
    auto gateAt = [](size_t i, const char* prefab, const char* scale) {
        return Str(R"({"PrefabName":")", prefab, R"(","LocalPosition":{"X":)", static_cast<float>(i % 60) * 8,
                   R"(,"Y":6,"Z":)", static_cast<float>(i / 60) * 8, R"(},"LocalScale":)", scale,
                   R"(,"LocalRotation":{"X":0,"Y":0,"Z":0,"W":1}})");
    };
    // For lists that really are built: openings of 3 m on the 8 m grid leave the gates clear of
    // each other.
    auto spread = [&](size_t count, const char* prefab) {
        std::string list = "[";
        for (size_t i = 0; i < count; ++i)
            list += (i ? "," : "") + gateAt(i, prefab, R"({"X":3,"Y":3,"Z":1})");
        return list + "]";
    };
    const std::string square = gateAt(0, "GateSquare", R"({"X":1,"Y":1,"Z":1})");
    // Spreads the anchors over a circle of 900 m radius and puts the given coordinate into Y. X
    // and Z stay well inside the bound, so Y alone can break it, and the expected line can name
    // BezierLapPoints[0].Y.
    auto anchors = [](size_t count, float coordinate) {
        std::string list = "[";
        for (size_t i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            list += Str(i ? "," : "", R"({"X":)", 900 * std::sin(a), R"(,"Y":)", coordinate, R"(,"Z":)",
                        900 * std::cos(a), "}");
        }
        return list + "]";
    };
    const std::string timer = R"({"LocalScale":{"X":4,"Y":4,"Z":1}})";
    struct Case {
        const char* name;
        std::string text;
        bool loads;
        int timingGates, decorationGates;
        // Fragments that the log must contain. An empty list checks the counts alone.
        std::vector<std::string> lines;
        int raceGates = 0;  // gates active once the track stands
    };
    // The counts are tried at their cap, which must load, and one past it, which must be refused.
    // In the row of degenerate gates four of five are dropped and the 4 x 4 m one stays; the log
    // names each by its index in the file. A track left with no timing gate still loads. In the
    // row over the size bound the gate's name alone has the permitted number of bytes, so the JSON
    // around it takes the file past the bound.
    const Case cases[] = {
        {"gates at the cap",
         Str(R"({"TrackType":1,"TimerGateData":)", spread(cap, ""), R"(,"VisualGateData":)",
             spread(cap, "GateSquare"), "}"),
         true,
         static_cast<int>(cap),
         static_cast<int>(cap),
         {},
         1},
        {"a free flight with timing gates",
         Str(R"({"TrackType":0,"TimerGateData":)", spread(100, ""), "}"),
         true,
         100,
         0,
         {},
         0},
        {"timing gates over the cap",
         Str(R"({"TrackType":1,"TimerGateData":)", gates(cap + 1, timer), "}"),
         false,
         0,
         0,
         {Str("TimerGateData: ", cap + 1, " entries, more than the ", cap)}},
        {"decoration gates over the cap",
         Str(R"({"TrackType":0,"VisualGateData":)", gates(cap + 1, square), "}"),
         false,
         0,
         0,
         {Str("VisualGateData: ", cap + 1, " entries, more than the ", cap)}},
        {"degenerate timing gates",
         R"({"TrackType":1,"TimerGateData":[{"LocalScale":{"X":0,"Y":0,"Z":1}},)"
         R"({"LocalScale":{"X":-5,"Y":-5,"Z":-5}},{"LocalScale":{"X":3.4e38,"Y":3.4e38,"Z":1}},)"
         R"({"LocalScale":{"X":4,"Y":0.01,"Z":1}},{"LocalScale":{"X":4,"Y":4,"Z":1}}]})",
         true,
         1,
         0,
         {"timing gate 0 has an opening of 0 x 0 m", "timing gate 1 has an opening of -5 x -5 m",
          "timing gate 2 has an opening of 3.4e+38 x 3.4e+38 m",
          "timing gate 3 has an opening of 4 x 0.01 m"},
         1},
        {"a race track of degenerate timing gates only",
         R"({"TrackType":1,"TimerGateData":[{"LocalScale":{"X":0,"Y":2,"Z":1}}]})",
         true,
         0,
         0,
         {"timing gate 0 has an opening of 0 x 2 m", "a race track without timing gates races no laps"}},
        {"over the size bound",
         Str(R"({"TrackType":0,"VisualGateData":[{"PrefabName":")",
             std::string(RaceFiles::MAX_TRACK_FILE_BYTES, 'G'), R"("}]})"),
         false,
         0,
         0,
         {Str("it holds more than the ", RaceFiles::MAX_TRACK_FILE_BYTES, " bytes")}},
        {"unknown decoration templates",
         Str(R"({"TrackType":0,"VisualGateData":[)", square, ",", gateAt(1, "NoSuchGate", "{}"), "]}"),
         true,
         0,
         1,
         {"decoration gate 1 names no gate template ('NoSuchGate'); its place stays empty"}},
        {"anchors at the cap",
         Str(R"({"BezierLapPoints":)", anchors(RaceFiles::MAX_LINE_ANCHORS, 10), "}"),
         true,
         0,
         0,
         {}},
        {"anchors over the cap",
         Str(R"({"BezierLapPoints":)", anchors(RaceFiles::MAX_LINE_ANCHORS + 1, 10), "}"),
         false,
         0,
         0,
         {Str("BezierLapPoints: ", RaceFiles::MAX_LINE_ANCHORS + 1, " entries, more than the ")}},
        {"anchors at the float limit",
         Str(R"({"BezierLapPoints":)", anchors(4, 3.4e38f), "}"),
         false,
         0,
         0,
         {"BezierLapPoints[0].Y: 3.4e+38 lies beyond 100000 m of the map's origin"}},
        {"anchors just beyond the bound",
         Str(R"({"BezierLapPoints":)", anchors(4, -100001), "}"),
         false,
         0,
         0,
         {"BezierLapPoints[0].Y: -100001 lies beyond"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case, which works because the load before has
        // ended by then.
        WriteTrack("Quarry", "Hostile", c.text);
        // One slot names a template nobody registered: an empty slot for every decoration entry.
        Generator->SetPrefabsVisualGates(
            {GateTemplates::SQUARE, GateTemplates::ARCH, GateTemplates::FLAGS, "NoSuchTemplate"});
        LogCapture log;
        bool done = false, failed = false;
        const auto start = std::chrono::steady_clock::now();
        Generator->GenerateTrack(
            "Quarry", "Hostile", [&] { done = true; }, [&] { failed = true; });
        int frames = 0;
        // Ends on either callback or after 10000 frames. Running out leaves both flags false, and
        // one of the two checks below then fails, whichever outcome the case expects.
        while (!done && !failed && frames < 10000) {
            Steps(1);
            ++frames;
            // Loading partly runs on the machine's own time, so a short sleep keeps the frames
            // from being used up before the load can finish.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(done, c.loads);
        EXPECT_EQ(failed, !c.loads);
        // A sanity bound only, far above what the load takes; the bounds themselves are the counts above.
        EXPECT_LT(seconds, 20.0);
        for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
        // Works in both directions: a refused file must log this wording, and a file that loads
        // with gates dropped must not.
        EXPECT_EQ(log.Contains("cannot be parsed"), !c.loads);
        Transform* detectors = Generator->TransfromDetectorParent();
        // For a refused file the expected count is 0, so this also shows that nothing was left
        // half built.
        EXPECT_EQ(detectors->ChildCount(), c.timingGates);
        // Only the gate to pass next tests the drone: the start gate of a race, none elsewhere.
        int active = 0;
        for (int i = 0; i < detectors->ChildCount(); ++i)
            active += detectors->GetChild(i)->GetGameObject()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(active, c.raceGates);
        // Compares whole lines, so the separate message about a decoration entry that names no
        // template is not counted here.
        const int missing = static_cast<int>(std::count_if(log.Lines.begin(), log.Lines.end(), [](auto& l) {
            return l.Text ==
                   "TrackGeneratorController :: InstantiateTrackObjects :: Missing gate visual prefab.";
        }));
        if (c.loads) {
            EXPECT_EQ(Generator->TransformVisualParent()->ChildCount(), c.decorationGates);
            const nimbrel::TrackData* track = Generator->TrackData();
            ASSERT_NE(track, nullptr);
            // One of the four slots is empty, so n entries give n lines, whether or not the entry
            // found its gate in another slot.
            EXPECT_EQ(missing, static_cast<int>(track->VisualGateData.size())) << "one per entry";
            // Needed before the next case, whose request would otherwise be refused because a
            // track is already loaded.
            Generator->DestroyTrack(false);
            Steps(1);
        } else {
            EXPECT_EQ(Generator->TrackData(), nullptr);
        }
    }
}

}  // namespace
