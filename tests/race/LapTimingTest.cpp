/*
 * Flies a drone through timing gates and compares the lap and race times with the distance flown
 * over the speed. Most tests move it at a set speed, along the racing line with the path pilot or
 * through single gates with FlyThrough; the last one steers the flight model through the receiver
 * instead. The order is the same throughout: load a map, generate a track, attach a LapRecorder,
 * then fly, so that the recorder hears the first pass. The suite is parameterized and runs once
 * per entry of FRAME_TIMES.
 */
#include <gtest/gtest.h>

#include "content/ContentNames.h"
#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "drone/electronics/Receiver.h"
#include "engine/math/Mathf.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "support/LogCapture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

constexpr float TOP_SPEED = 36.0f;  // m/s, about what the flight model reaches flat out (130 km/h)
// The millisecond rounding, and the path's bend over a physics step between where it is measured and where
// the pass is timed.
constexpr float TIMING_TOLERANCE = 0.0015f;

class LapTimingTest : public FrameTimeRaceTest {
protected:
    // Flies the racing line from `runUp` metres before the start gate, until the race finishes.
    void FlyLine(float speed, float runUp = 15.0f) {
        // Only sets the pilot up; nothing moves until the caller steps frames, and the caller also
        // has to stop the pilot afterwards.
        PathPilot* pilot = Pilot();
        pilot->Loop = Generator->RacingLinePath();
        pilot->Distance = StartGateDistance() - runUp;
        pilot->Speed = speed;
    }
    float StartGateDistance() const {
        return Generator->RacingLinePath()->GetClosestDistanceAlongPath(TimingGatePositions()[0]);
    }
    // Along the line from the start gate to gate `i`.
    float FromStart(size_t i) const {
        const auto path = Generator->RacingLinePath();
        float d = path->GetClosestDistanceAlongPath(TimingGatePositions()[i]) - StartGateDistance();
        // A gate that lies before the start gate in path distance is reached after the path wraps.
        // On a 100 m path with the start at 90 and the gate at 5, -85 becomes 15.
        return d < 0 ? d + path->Length() : d;
    }
    void WriteTrack(const std::string& map, const std::string& name, const std::string& text) {
        // ASSERT needs a function returning void, and a failure leaves just this helper, not the
        // test that called it.
        ASSERT_TRUE(FileSystem::WriteAllText(NimbrelPaths::GetTrackDataPerMapAndTrack(map, name), text));
    }
};

struct Flight {
    const char* map;
    const char* track;
    float speed;
};

TEST_P(LapTimingTest, FlightsAlongEveryRaceLineTimeEveryLapAndTheRace) {
    const Flight flights[] = {
        {SceneNames::STADIUM, "Stadium Loop", 5.0f},
        {SceneNames::STADIUM, "Stadium Loop", TOP_SPEED},
        {SceneNames::STADIUM, "Stadium Sprint", TOP_SPEED},
        {SceneNames::STADIUM, "Training Race Map", TOP_SPEED},
        {SceneNames::QUARRY, "Quarry Canyon", TOP_SPEED},
        {SceneNames::QUARRY, "Quarry Boulders", 6.0f},
        {SceneNames::WAREHOUSE, "Warehouse Oval", TOP_SPEED},
        {SceneNames::WAREHOUSE, "Warehouse Circuit", TOP_SPEED},
    };
    std::string loaded;
    for (const Flight& f : flights) {
        SCOPED_TRACE(std::string(f.track) + " at " + std::to_string(f.speed) + " m/s");
        // Flights on the same map stand next to each other in the table, so the scene is loaded
        // once for them and only the track is replaced. On a change of map the track goes before
        // its scene is unloaded.
        if (loaded != f.map) {
            if (!loaded.empty()) {
                Generator->DestroyTrack(false);
                Loader->UnloadScene(loaded);
                Seconds(1.5f);
            }
            LoadMap(f.map);
            loaded = f.map;
        } else {
            Generator->DestroyTrack(false);
        }
        ASSERT_TRUE(Generate(f.map, f.track));
        const TrackData& track = *Generator->TrackData();
        LapRecorder recorder(Lap);
        FlyLine(f.speed);
        const float length = Generator->RacingLinePath()->Length();
        const float lastGate = FromStart(track.TimerGateData.size() - 1);
        // With a 100 m line, 3 laps and the last gate 80 m from the start, a shared gate gives 300
        // m, while a separate finish gives two full laps plus 80 m, so 280 m.
        const float raceLength = track.EntranceSameAsExit
                                     ? length * static_cast<float>(track.LapCount)
                                     : length * static_cast<float>(track.LapCount - 1) + lastGate;
        // The 40 m on top cover the 15 m run-up and leave 25 m to spare, so a missed gate ends in
        // a failed check and not in an endless loop.
        const float seconds = (raceLength + 40.0f) / f.speed;
        for (int i = 0; i < static_cast<int>(seconds / FrameTime) && recorder.Races.empty(); ++i) Steps(1);
        Pilot()->Speed = 0;

        ASSERT_EQ(recorder.Races.size(), 1u);
        EXPECT_NEAR(recorder.Races[0], raceLength / f.speed, TIMING_TOLERANCE);
        ASSERT_EQ(recorder.Laps.size(), static_cast<size_t>(track.LapCount));
        for (size_t lap = 0; lap < recorder.Laps.size(); ++lap) {
            const bool lastOfSeparateFinish = !track.EntranceSameAsExit && lap + 1 == recorder.Laps.size();
            EXPECT_NEAR(recorder.Laps[lap], (lastOfSeparateFinish ? lastGate : length) / f.speed,
                        TIMING_TOLERANCE)
                << "lap " << lap;
        }
        EXPECT_EQ(recorder.Events.front(), "LapStarted");
        EXPECT_EQ(recorder.Events[1], "RaceStarted");
        if (track.EntranceSameAsExit) {
            // The finishing pass ends one race and starts the next at once.
            const std::vector<std::string> tail(recorder.Events.end() - 4, recorder.Events.end());
            EXPECT_EQ(tail,
                      (std::vector<std::string>{"LapFinished", "LapStarted", "RaceFinished", "RaceStarted"}));
        } else {
            EXPECT_EQ(recorder.Events.back(), "RaceFinished");
            EXPECT_EQ(Lap->CurrentStopwatchTime(), 0.0f) << "no race until the start gate again";
        }
        Pilot()->Body->SetPosition(track.DronePosition.ToVector3());
        Steps(2);
    }
}

// A pass is timed where the path enters the gate, between two physics steps, so a lap is as long as it was
// flown to the millisecond, not a whole number of steps; highscores and ghosts take the same times.
TEST_P(LapTimingTest, LapsAtAConstantSpeedTakeTheirDistanceOverTheSpeedToTheMillisecond) {
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    const float length = Generator->RacingLinePath()->Length();
    for (const float speed : {7.3f, 19.1f, 33.7f}) {
        SCOPED_TRACE(Str(speed, " m/s"));
        LapRecorder recorder(Lap);
        FlyLine(speed);
        for (int i = 0; i * FrameTime < 4.0f * length / speed && recorder.Races.empty(); ++i) Steps(1);
        Pilot()->Speed = 0;
        ASSERT_EQ(recorder.Laps.size(), 3u);
        for (size_t lap = 0; lap < recorder.Laps.size(); ++lap)
            EXPECT_NEAR(recorder.Laps[lap], length / speed, 0.001f) << "lap " << lap;
        ASSERT_EQ(recorder.Races.size(), 1u);
        // The tolerance is the same as for a single lap, so the errors of three laps must not add
        // up.
        EXPECT_NEAR(recorder.Races[0], 3.0f * length / speed, 0.001f);
        // The finishing pass has already started another race. Without the reset the next speed
        // would begin in the middle of it, with gate 1 active instead of gate 0.
        Lap->ResetLapCounter();
    }
}

TEST_P(LapTimingTest, WrongSideAndSkippedGatesNeverCount) {
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    const std::vector<DetectionGate*> gates = Lap->DetectionGates();
    ASSERT_GE(gates.size(), 3u);
    LapRecorder recorder(Lap);
    FlyThrough(0, -8.0f, 10.0f);  // backwards through the active gate
    EXPECT_TRUE(recorder.Events.empty());
    EXPECT_EQ(Lap->CurrentlyActive(), gates[0]);
    EXPECT_FALSE(gates[0]->Passed());
    FlyThrough(0, 8.0f, TOP_SPEED);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"LapStarted", "RaceStarted"}));
    EXPECT_EQ(Lap->CurrentlyActive(), gates[1]);
    FlyThrough(2, 8.0f, 10.0f);  // gate 1 skipped: gate 2 is not active yet
    EXPECT_EQ(Lap->CurrentlyActive(), gates[1]);
    FlyThrough(1, 8.0f, 10.0f);
    EXPECT_EQ(Lap->CurrentlyActive(), gates[2]);
    // Passing gate 1 moved the active gate on but raised no lap or race event, so the count stays
    // at the two from the start.
    EXPECT_EQ(recorder.Events.size(), 2u);
}

TEST_P(LapTimingTest, APauseStopsTheClocksAndARestartPutsTheRaceBack) {
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    LapRecorder recorder(Lap);
    std::vector<std::pair<DetectionGate*, DetectionGate*>> activations;
    TrackLapController::OnGateActivated.Add(&activations, [&](DetectionGate* previous, DetectionGate* next) {
        activations.emplace_back(previous, next);
    });
    const float speed = 20.0f;
    FlyLine(speed);
    const float length = Generator->RacingLinePath()->Length();
    for (int i = 0; i * FrameTime < 4.0f && recorder.Count("RaceStarted") == 0; ++i) Steps(1);
    ASSERT_EQ(recorder.Count("RaceStarted"), 1);
    Seconds(2.0f);
    ApplicationManager::OnGamePaused.Invoke();
    // The drone stands still for as long as the clocks do, and no step runs between the pause and
    // the stop. The distance flown on the running clock is therefore still exactly one lap; a
    // clock that ran on would make it 3 s too long.
    Pilot()->Speed = 0;
    Seconds(3.0f);
    Pilot()->Speed = speed;
    ApplicationManager::OnGameUnaused.Invoke();
    for (int i = 0; i * FrameTime < 20.0f && recorder.Laps.empty(); ++i) Steps(1);
    ASSERT_EQ(recorder.Laps.size(), 1u);
    EXPECT_NEAR(recorder.Laps[0], length / speed, TIMING_TOLERANCE) << "the paused 3 s do not count";

    Seconds(1.0f);
    EXPECT_GT(Lap->CurrentStopwatchTime(), 1.0f);
    // Cleared here so that the list holds just what the reset activates. The event is static and
    // outlives this test, so the listener must be removed before the vector goes.
    activations.clear();
    Lap->ResetLapCounter();
    TrackLapController::OnGateActivated.Remove(&activations);
    EXPECT_EQ(recorder.Events.back(), "RaceRestarted");
    EXPECT_EQ(recorder.Count("RaceFinished"), 0);
    EXPECT_EQ(Lap->CurrentStopwatchTime(), 0.0f);
    EXPECT_EQ(Lap->LapIterator(), 0);
    const auto& gates = Lap->DetectionGates();
    ASSERT_EQ(activations.size(), 1u);
    // The reset announces the last gate as the previous one, although the race was in its second
    // lap and had not come from there.
    EXPECT_EQ(activations[0], std::make_pair(gates.back(), gates.front()));
    for (size_t i = 1; i < gates.size(); ++i) EXPECT_FALSE(gates[i]->GetGameObject()->ActiveSelf());
}

// The lap controller holds its gates by references that read as none once a gate is gone: gates destroyed
// while it was disabled (so it never heard the track go) are left alone when it is enabled again, and being
// enabled again never makes it hear a gate twice.
TEST_P(LapTimingTest, GatesGoneWhileTheControllerWasOffAreLetGoAndNoneIsHeardTwice) {
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    Lap->SetEnabled(false);
    Generator->DestroyTrack(false);
    Steps(3);
    Lap->SetEnabled(true);
    EXPECT_TRUE(Lap->DetectionGates().empty());
    EXPECT_EQ(Lap->CurrentlyActive(), nullptr);

    ASSERT_TRUE(Generate("Stadium", "Stadium Sprint"));
    // Switches off and on twice. If enabling added a second listener to a gate, the single pass
    // below would record more than the two start events.
    for (int i = 0; i < 2; ++i) {
        Lap->SetEnabled(false);
        Lap->SetEnabled(true);
    }
    LapRecorder recorder(Lap);
    FlyThrough(0, 8.0f, 10.0f);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"LapStarted", "RaceStarted"}));
}

TEST_P(LapTimingTest, OneGateCountsOncePerPassAndNoGateRacesNoLaps) {
    LoadMap(SceneNames::QUARRY);
    // The single gate is both start and finish: the first pass starts the race, the second
    // finishes lap one of three, so the race is still running at the end.
    WriteTrack("Quarry", "One Gate", R"({"TrackType":1,"EntranceSameAsExit":true,"LapCount":3,
        "DronePosition":{"X":0,"Y":0.05,"Z":-20},"DroneRotation":{"W":1},
        "TimerGateData":[{"LocalPosition":{"X":0,"Y":3,"Z":0},"LocalScale":{"X":4,"Y":4},"LocalRotation":{"W":1}}]})");
    WriteTrack("Quarry", "No Gates", R"({"TrackType":1})");
    ASSERT_TRUE(Generate("Quarry", "One Gate"));
    LapRecorder recorder(Lap);
    // Slowly, so the drone's body sits inside the box over many steps while the gate comes back active.
    FlyThrough(0, 3.0f, 1.0f);
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"LapStarted", "RaceStarted"}));
    FlyThrough(0, 3.0f, 1.0f);
    EXPECT_EQ(recorder.Count("LapFinished"), 1);
    ASSERT_EQ(recorder.Laps.size(), 1u);
    // At 1 m/s, 5 s mean 5 m of flight, so the lap must lie between two separate passes and cannot
    // come from one pass heard twice.
    EXPECT_GT(recorder.Laps[0], 5.0f);

    Generator->DestroyTrack(false);
    LogCapture log;
    ASSERT_TRUE(Generate("Quarry", "No Gates"));
    EXPECT_TRUE(log.Contains("a race track without timing gates races no laps"));
    EXPECT_TRUE(Lap->DetectionGates().empty());
    Lap->ResetLapCounter();
    EXPECT_EQ(Lap->CurrentlyActive(), nullptr);
}

// The flight model itself, flat out from sticks: two gates 80 m apart crossed at race speed, where one
// physics step carries the drone past the whole depth of a gate.
TEST_P(LapTimingTest, AGatePassedFlatOutOnTheSticksIsNeverMissed) {
    LoadMap(SceneNames::QUARRY);
    const float altitude = 10.0f;
    // Nose along +X, pitched down as at full speed.
    const Quaternion cruise = Quaternion::Euler(60, 90, 0);
    // The gates stand at x = -20 and x = 60, turned 90 degrees about Y so that they face along +X.
    // The drone starts at x = -75, which leaves it 55 m before the first gate. With one lap and a
    // separate finish, the lap and the race cover the same 80 m.
    WriteTrack(
        "Quarry", "Drag",
        Str(R"({"TrackType":1,"EntranceSameAsExit":false,"LapCount":1,
        "DronePosition":{"X":-75,"Y":)",
            altitude, R"(,"Z":-8},"DroneRotation":{"X":)", cruise.x, R"(,"Y":)", cruise.y, R"(,"Z":)",
            cruise.z, R"(,"W":)", cruise.w, R"(},
        "TimerGateData":[{"LocalPosition":{"X":-20,"Y":)",
            altitude,
            R"(,"Z":-8},"LocalScale":{"X":10,"Y":10},"LocalRotation":{"Y":0.70710677,"W":0.70710677}},
                         {"LocalPosition":{"X":60,"Y":)",
            altitude,
            R"(,"Z":-8},"LocalScale":{"X":10,"Y":10},"LocalRotation":{"Y":0.70710677,"W":0.70710677}}]})"));
    ASSERT_TRUE(Generate("Quarry", "Drag"));
    GameObject* drone = Spawner->DroneInstance();
    auto* body = DroneBody();
    auto* receiver = drone->GetComponentInChildren<RDJoystickReceiver>();
    auto* physic = drone->GetComponent<RealDronePhysic>();
    ASSERT_NE(receiver, nullptr);
    body->SetVelocity({TOP_SPEED, 0, 0});
    LapRecorder recorder(Lap);
    float speedAtGates = 1e9f;
    Vector3 previous = body->Position();
    for (int frame = 0; frame * FrameTime < 8.0f && recorder.Races.empty(); ++frame) {
        Transform* t = drone->GetTransform();
        const Vector3 local = Quaternion::Inverse(body->Rotation()) * body->AngularVelocity();
        // Positive means nose down: a forward y of -0.866 gives 60 degrees. The clamp keeps
        // rounding just past 1 from turning asin into NaN.
        const float pitch = std::asin(Mathf::Clamp(-t->Forward().y, -1.0f, 1.0f)) * Mathf::RAD2DEG;
        const float roll = std::asin(Mathf::Clamp(-t->Right().y, -1.0f, 1.0f)) * Mathf::RAD2DEG;
        const float height = body->Position().y - altitude;
        // Throttle stays at full, so height is held by pitch alone. Being 1 m too high asks for 68
        // degrees instead of 60, which tilts thrust away from vertical; climbing at 1 m/s adds
        // another 6.
        const float wantPitch = Mathf::Clamp(60.0f + 8.0f * height + 6.0f * body->Velocity().y, 0.0f, 88.0f);
        // The sticks ask for a turn in proportion to the error, less a share of the present rate
        // to damp it: 10 degrees short at rest gives 120. Yaw below has the damping part alone, so
        // no heading is held.
        receiver->Pitch =
            Mathf::Clamp(12.0f * (wantPitch - pitch) - 0.6f * local.x * Mathf::RAD2DEG, -500.0f, 500.0f);
        receiver->Roll = Mathf::Clamp(-10.0f * roll + 0.5f * local.z * Mathf::RAD2DEG, -500.0f, 500.0f);
        receiver->Yaw = Mathf::Clamp(-1.0f * local.y * Mathf::RAD2DEG, -500.0f, 500.0f);
        receiver->Throttle = 2000.0f;
        Steps(1);
        const Vector3 now = body->Position();
        // Compares the positions before and after the frame, so a crossing is seen even when no
        // frame ends inside the gate. The slower of the two crossings is kept.
        if ((previous.x < -20 && now.x >= -20) || (previous.x < 60 && now.x >= 60))
            speedAtGates = std::min(speedAtGates, physic->Speed());
        previous = now;
    }
    ASSERT_EQ(recorder.Races.size(), 1u) << "ended at " << body->Position();
    EXPECT_GE(speedAtGates, 110.0f) << "km/h";
    // Speed() is in km/h, hence the 3.6. At 110 km/h, or 30.6 m/s, the 80 m take about 2.6 s; the
    // wide tolerance allows for speed changing between the gates.
    EXPECT_NEAR(recorder.Races[0], 80.0f / (speedAtGates / 3.6f), 0.4f);
    ASSERT_EQ(recorder.Laps.size(), 1u);
    EXPECT_NEAR(recorder.Laps[0], recorder.Races[0], 0.0015f);
}

// TEST_P bodies run only through an instantiation like this one; a new entry in FRAME_TIMES
// repeats the whole suite at that frame time.
INSTANTIATE_TEST_SUITE_P(FrameTimes, LapTimingTest, ::testing::ValuesIn(FRAME_TIMES), FrameTimeName);

}  // namespace
