#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "content/ContentNames.h"
#include "content/RaceContent.h"
#include "core/NimbrelPaths.h"
#include "race/GhostClock.h"
#include "race/GhostPlaybackController.h"
#include "race/ManualGhostClock.h"
#include "race/PausableGhostClock.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "support/LogCapture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// With no sample count the lap carries only its time, which is enough to tell laps apart in a
// list. Inside the GhostTest fixture the name Lap means the inherited lap controller instead,
// which hides this function.
GhostDataPerLap Lap(float lapTime, int samples = 0) {
    GhostDataPerLap lap;
    lap.LapTime = lapTime;
    for (int i = 0; i < samples; ++i)
        lap.Data.emplace_back(0.05f * static_cast<float>(i + 1), Vector3(), Quaternion::Identity());
    return lap;
}

TEST(GhostList, TheNewLapGoesFirstAndFiveAreKept) {
    struct Case {
        int stored;
        std::vector<float> expected;
    };
    // Stored laps are numbered from 1 in list order and the new one is 99. With five stored, lap 5
    // drops off the end; a list that is already too long, seven here, is cut down to five as well.
    const Case cases[] = {{0, {99}}, {2, {99, 1, 2}}, {5, {99, 1, 2, 3, 4}}, {7, {99, 1, 2, 3, 4}}};
    for (const Case& c : cases) {
        GhostData stored;
        for (int i = 1; i <= c.stored; ++i) stored.Data.push_back(Lap(static_cast<float>(i)));
        std::vector<float> order;
        for (const auto& lap : TrackGhostController::WithNewLap(stored, Lap(99)).Data)
            order.push_back(lap.LapTime);
        EXPECT_EQ(order, c.expected) << c.stored << " stored";
    }
}

// In lock step with its workers: each wait returns with exactly the steps whose time had come done, each
// having read the clock where it stood. A recorder told to stop reads the clock for its lap time as it wakes,
// so the stop is read where the clock stood then, not wherever the frames moved it before the worker got to
// run.
TEST(ManualGhostClock, DueStepsAreDoneBeforeTheWaitReturnsAndAStopReadsTheClockWhereItStood) {
    ManualGhostClock clock;
    std::atomic<bool> run{true};
    std::atomic<bool> running{true};
    // Written by the worker only between a wake-up and its next wait, so read safely once a wait returns.
    std::vector<double> woke;
    clock.WorkerStarting();
    std::thread worker([&] {
        GhostClock::WorkerScope done{running, clock};
        for (double next = 1.0; run; next += 1.0) {
            clock.SleepUntil(next, run);
            woke.push_back(clock.Now());
        }
    });
    struct Case {
        double set;
        std::vector<double> woke;
    };
    // Moved past two wake-ups at once, the worker catches up within the one wait.
    const Case cases[] = {{0.5, {}}, {1.0, {1.0}}, {1.5, {1.0}}, {3.2, {1.0, 3.2, 3.2}}};
    for (const Case& c : cases) {
        clock.Set(c.set);
        ASSERT_TRUE(clock.WaitForDue()) << c.set;
        EXPECT_EQ(woke, c.woke) << c.set;
    }
    run = false;
    ASSERT_TRUE(clock.WaitForDue());
    EXPECT_FALSE(running.load());
    clock.Set(9.0);
    worker.join();
    EXPECT_EQ(woke, (std::vector<double>{1.0, 3.2, 3.2, 3.2}));
}

// The ghost clock follows the physics clock, so recordings match the simulated flight.
class ClockDriver : public Component {
public:
    // Created with the component, so it can be handed out straight after AddComponent, and shared
    // because the ghosts hold on to it as well.
    std::shared_ptr<ManualGhostClock> Clock = std::make_shared<ManualGhostClock>();
    void FixedUpdate() override { Clock->Set(Engine::Current().GetClock().fixedTime); }
};

class GhostTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        _driver = GameObject::Create("Ghost Clock", Manager->GetTransform())->AddComponent<ClockDriver>();
        Ghost->SetClock(_driver->Clock);
    }
    // Steps in lock step with the ghost workers: each step waits for the samples that fell due in it.
    void PacedSteps(int n) {
        for (int i = 0; i < n; ++i) {
            Steps(1);
            _driver->Clock->WaitForDue();
            // File work too finishes within the step, however busy the machine.
            Ghost->WaitForFiles();
        }
    }
    void StartFlying(float speed) {
        PathPilot* pilot = Pilot();
        pilot->Loop = Generator->RacingLinePath();
        pilot->Distance = pilot->Loop->GetClosestDistanceAlongPath(TimingGatePositions()[0]) - 10.0;
        pilot->Speed = speed;
    }
    std::string GhostFile(const std::string& track) const {
        return NimbrelPaths::GetGhostFileForMapAndTrack("Stadium", track);
    }
    // Laps of `samples` samples each, stored as the track's ghosts before it is flown.
    void StoreGhosts(const std::string& track, int laps, int samples = 40) {
        GhostData stored;
        for (int i = 0; i < laps; ++i) stored.Data.push_back(::Lap(20.0f + static_cast<float>(i), samples));
        ASSERT_TRUE(RaceFiles::WriteGhosts(NimbrelPaths::GetGhostDirectoryForMap("Stadium"), GhostFile(track),
                                           stored));
    }
    ClockDriver* _driver = nullptr;
};

TEST_F(GhostTest, EveryLapIsSavedNewestFirstFiveKeptAndTheNewestIsReplayedOnItsLine) {
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    ASSERT_TRUE(StepUntil([&] { return Ghost->StoredLaps() != nullptr; })) << "the stored laps never came";
    ASSERT_TRUE(Ghost->StoredLaps()->Data.empty());

    const DetectionGate* second = Lap->DetectionGates()[1];
    const Vector3 gateAt = second->GetTransform()->Position();
    const Vector3 gateForward = second->GetTransform()->Forward();
    double lapStart = 0;
    std::vector<double> recordedPass;  // seconds from each lap's start to the pass of the second gate
    std::vector<size_t> ghostsAtStart;
    int lapsFinished = 0;
    std::vector<float> lapTimes;
    Lap->OnLapStarted.Add(&recordedPass, [&] {
        lapStart = Engine::Current().GetClock().fixedTime;
        ghostsAtStart.push_back(Ghost->CurrentPlaybacks().size());
    });
    Lap->OnLapFinished.Add(&recordedPass, [&](float t) {
        ++lapsFinished;
        lapTimes.push_back(t);
    });
    TrackLapController::OnGateActivated.Add(&recordedPass, [&](DetectionGate* previous, DetectionGate*) {
        if (previous == second) recordedPass.push_back(Engine::Current().GetClock().fixedTime - lapStart);
    });
    const float speed = 30.0f;
    StartFlying(speed);
    // Six laps: two races of three.
    double ghostPass = -1;
    for (int i = 0; i < 5000 && lapsFinished < 6; ++i) {
        const size_t lapsBefore = ghostsAtStart.size();
        PacedSteps(1);
        // In the third lap the newest stored lap (the second) is replayed: when does its ghost cross the
        // gate?
        if (ghostsAtStart.size() == 3 && lapsBefore == 3 && ghostPass < 0 &&
            !Ghost->CurrentPlaybacks().empty()) {
            const Vector3 at = Ghost->CurrentPlaybacks().front()->PublishedPosition();
            if (Vector3::Dot(at - gateAt, gateForward) >= 0)
                ghostPass = Engine::Current().GetClock().fixedTime - lapStart;
        }
    }
    Pilot()->Speed = 0;
    Lap->OnLapStarted.Remove(&recordedPass);
    Lap->OnLapFinished.Remove(&recordedPass);
    TrackLapController::OnGateActivated.Remove(&recordedPass);
    ASSERT_EQ(lapsFinished, 6);
    ASSERT_TRUE(StepUntil([&] { return Ghost->CurrentRecording() == nullptr || !Ghost->IsBusyWithFiles(); }));
    PacedSteps(10);
    Ghost->WaitForFiles();

    // Ghosts at each lap start: one per lap flown before it, the lap just ended included, five at most.
    ASSERT_GE(ghostsAtStart.size(), 7u);
    for (size_t lap = 0; lap < ghostsAtStart.size(); ++lap)
        EXPECT_EQ(ghostsAtStart[lap], std::min<size_t>(lap, 5)) << "lap " << lap;

    const GhostData file = RaceFiles::ReadGhosts(GhostFile("Stadium Loop"));
    ASSERT_EQ(file.Data.size(), 5u);
    const float lapSeconds = Generator->RacingLinePath()->Length() / speed;
    ASSERT_EQ(lapTimes.size(), 6u);
    for (size_t i = 0; i < file.Data.size(); ++i) {
        const GhostDataPerLap& lap = file.Data[i];
        EXPECT_EQ(lap.LapTime, lapTimes[lapTimes.size() - 1 - i]) << i << ": the lap's own time";
        EXPECT_NEAR(lap.LapTime, lapSeconds, 0.0015f) << i;
        EXPECT_NEAR(static_cast<float>(lap.Data.size()), lap.LapTime / 0.05f, 4.0f) << i;
        if (i > 0) {
            EXPECT_GE(file.Data[i - 1].DateOfCreation, lap.DateOfCreation) << "newest first";
        }
    }
    // The replay skips its first twelve samples (0.6 s), then shows each for 50 ms.
    ASSERT_GE(recordedPass.size(), 2u);
    ASSERT_GT(ghostPass, 0);
    EXPECT_NEAR(ghostPass, recordedPass[1] - 12 * 0.05, 0.05 + 0.03);
}

// The stored laps are loaded on the files worker, which may run before the frame thread goes on from queueing
// the load: the load must still count for the track just built.
TEST_F(GhostTest, TheStoredLapsLoadedBeforeTheFrameThreadGoesOnAreKept) {
    StoreGhosts("Stadium Loop", 2);
    LoadMap(SceneNames::STADIUM);
    bool workerRanFirst = false;
    TrackGhostController::OnStoredLapsLoadQueued.Add(this, [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Ghost->IsBusyWithFiles() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        workerRanFirst = !Ghost->IsBusyWithFiles();
    });
    const bool generated = Generate("Stadium", "Stadium Loop");
    TrackGhostController::OnStoredLapsLoadQueued.Remove(this);
    ASSERT_TRUE(generated);
    ASSERT_TRUE(workerRanFirst);
    ASSERT_NE(Ghost->StoredLaps(), nullptr) << "the load was thrown away";
    EXPECT_EQ(Ghost->StoredLaps()->Data.size(), 2u);

    // Torn down and built again: the same one counter tells the new load from the old.
    Generator->DestroyTrack(false);
    Steps(2);
    EXPECT_EQ(Ghost->StoredLaps(), nullptr);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    ASSERT_TRUE(StepUntil([&] { return Ghost->StoredLaps() != nullptr; }));
    EXPECT_EQ(Ghost->StoredLaps()->Data.size(), 2u);
}

// A replay that cannot start (here its ghost template is missing) goes back to its pool at once and is told
// once; the pool does not grow by a copy per lap start.
TEST_F(GhostTest, AGhostThatCannotBeReplayedGoesBackToItsPool) {
    StoreGhosts("Stadium Loop", 3);
    Ghost->SetTemplates(RaceContent::EMPTY_POOL_OBJECT, "No Such Ghost");
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    ASSERT_TRUE(StepUntil([&] { return Ghost->StoredLaps() != nullptr; }));
    LogCapture log;
    const int copies = Ghost->GetTransform()->ChildCount();
    std::vector<int> replaysAtStart;
    Lap->OnLapStarted.Add(this, [&] {
        int replays = 0;
        for (Transform* child : Ghost->GetTransform()->Children())
            replays += child->GetGameObject()->ActiveSelf() &&
                       child->GetGameObject()->GetComponent<GhostPlaybackController>() != nullptr;
        replaysAtStart.push_back(replays);
    });
    StartFlying(40.0f);
    for (int i = 0; i * FrameTime < 40.0f && replaysAtStart.size() < 5; ++i) PacedSteps(1);
    Pilot()->Speed = 0;
    Lap->OnLapStarted.Remove(this);
    ASSERT_EQ(replaysAtStart.size(), 5u);
    EXPECT_EQ(replaysAtStart, std::vector<int>(5, 0)) << "no replay is left taken";
    EXPECT_EQ(Ghost->GetTransform()->ChildCount(), copies) << "the pools did not grow";
    EXPECT_EQ(log.Count("a ghost could not be replayed"), 1);
}

TEST_F(GhostTest, ARestartDropsTheLapAndAChangeOfTrackSavesToTheTrackFlown) {
    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    int started = 0, finished = 0;
    Lap->OnLapStarted.Add(&started, [&] { ++started; });
    Lap->OnLapFinished.Add(&started, [&](float) { ++finished; });
    StartFlying(30.0f);
    for (int i = 0; i < 200 && started == 0; ++i) PacedSteps(1);
    // Another 1.2 s into the lap, so there is a recording under way for the restart to drop.
    PacedSteps(60);
    ASSERT_NE(Ghost->CurrentRecording(), nullptr);
    Lap->ResetLapCounter();
    EXPECT_EQ(Ghost->CurrentRecording(), nullptr);
    // Gives a wrongly kept lap time to reach the disk before the file is looked for.
    PacedSteps(20);
    Ghost->WaitForFiles();
    EXPECT_FALSE(FileSystem::FileExists(GhostFile("Stadium Loop"))) << "a restarted lap is never saved";

    // A lap that ends just before the pilot changes track still goes to the track it was flown on.
    for (int i = 0; i < 2000 && finished == 0; ++i) PacedSteps(1);
    ASSERT_EQ(finished, 1);
    Pilot()->Speed = 0;
    // No step runs between the end of the lap and this call. The two checks at the end tell where
    // the lap went: one entry under the track it was flown on, and no file for the new one.
    Generator->DestroyTrack(false);
    ASSERT_TRUE(Generate("Stadium", "Stadium Sprint"));
    PacedSteps(20);
    Ghost->WaitForFiles();
    Lap->OnLapStarted.Remove(&started);
    Lap->OnLapFinished.Remove(&started);
    EXPECT_EQ(RaceFiles::ReadGhosts(GhostFile("Stadium Loop")).Data.size(), 1u);
    EXPECT_FALSE(FileSystem::FileExists(GhostFile("Stadium Sprint")));
}

TEST_F(GhostTest, GhostsAndRecordingsStopWhileTheGameIsPaused) {
    GameObject* object = GameObject::Create("Playback", Manager->GetTransform());
    auto* playback = object->AddComponent<GhostPlaybackController>();
    playback->SetGhostTemplate(RaceContent::GHOST_DRONE);
    auto clock = std::make_shared<PausableGhostClock>(_driver->Clock);
    playback->SetClock(clock);
    auto lap = std::make_shared<GhostDataPerLap>();
    // Each sample's x is its own index, so the published x tells directly which sample is being
    // shown.
    for (int i = 0; i < 200; ++i)
        lap->Data.emplace_back(0.05f * static_cast<float>(i), Vector3(static_cast<float>(i), 3, 0),
                               Quaternion::Identity());
    playback->PlayPlayback(lap, Color::White());
    PacedSteps(50);  // one second: 20 samples on from the twelfth
    const float before = playback->PublishedPosition().x;
    EXPECT_NEAR(before, 32.0f, 1.0f);
    clock->Pause();
    // Two seconds pass on the clock underneath, which would be 40 samples if the pause didn't
    // hold.
    PacedSteps(100);
    EXPECT_EQ(playback->PublishedPosition().x, before) << "a paused ghost stands still";
    clock->Resume();
    PacedSteps(50);
    // Another 20 samples for one second; had the paused time been counted, it would be 60.
    EXPECT_NEAR(playback->PublishedPosition().x, before + 20.0f, 1.0f) << "and goes on where it stopped";
    playback->StopPlayback();
    PacedSteps(2);
}

TEST_F(GhostTest, AShortLapWithBrokenRotationsHoldsASanePose) {
    GameObject* object = GameObject::Create("Playback", Manager->GetTransform());
    auto* playback = object->AddComponent<GhostPlaybackController>();
    playback->SetGhostTemplate(RaceContent::GHOST_DRONE);
    playback->SetClock(_driver->Clock);
    auto lap = std::make_shared<GhostDataPerLap>();
    // Five samples are fewer than the twelve a replay skips, so it has to settle on the last one,
    // at x = 4. The all-zero rotations have no length, and dividing by it would give values that
    // aren't finite.
    for (int i = 0; i < 5; ++i) {
        GhostDataPerFrame sample;
        sample.TimeFrame = 0.05f * static_cast<float>(i);
        sample.DronePosition = CustomSerializable::Vector3(1.0f * static_cast<float>(i), 2, 3);
        sample.DroneRotation = CustomSerializable::Quaternion(0, 0, 0, 0);
        lap->Data.push_back(sample);
    }
    playback->PlayPlayback(lap, Color::White());
    ASSERT_NE(playback->GhostDrone(), nullptr);
    PacedSteps(30);
    Transform* ghost = playback->GhostDrone()->GetTransform();
    EXPECT_LT(Vector3::Distance(ghost->Position(), {4, 2, 3}), 1e-4f) << "parked where the short lap ended";
    const Quaternion q = ghost->Rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
    // The replay is over, yet its drone was still there to be read above.
    EXPECT_FALSE(playback->IsPlaying());

    std::vector<Color> colours{Color::Red(), Color::Green(), Color::Blue()};
    Ghost->SetTrailColors(colours);
    std::vector<Color> handed;
    // The fourth request goes back to the first colour; with an empty list there is nothing to
    // cycle through and white is handed out.
    for (int i = 0; i < 4; ++i) handed.push_back(Ghost->GetNextTrailColor());
    EXPECT_EQ(handed, (std::vector<Color>{colours[0], colours[1], colours[2], colours[0]}));
    Ghost->SetTrailColors({});
    EXPECT_EQ(Ghost->GetNextTrailColor(), Color::White());
}

}  // namespace
