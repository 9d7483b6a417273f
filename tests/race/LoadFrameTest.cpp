#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "content/ContentNames.h"
#include "engine/scene/GameObject.h"
#include "race/LoadWorker.h"
#include "race/RaceFixture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// The frames the race files are announced in: the drone a track places is made after the call returns, so
// the track never stands in the frame of the call, and the highscores never come in the frame the track
// stood in, nor in the one after it.
class LoadFrameTest : public FrameTimeRaceTest {};

TEST_P(LoadFrameTest, ATrackStandsAFrameAfterItsCallAndItsHighscoresTwoFramesAfterIt) {
    LoadMap(SceneNames::STADIUM);
    long long generated = -1, callback = -1, loaded = -1;
    TrackGeneratorController::OnTrackGenerated.Add(&generated, [&] { generated = Time::FrameCount(); });
    Highscore->OnHighscoreDataLoaded.Add(&loaded, [&](const HighscoreData&) { loaded = Time::FrameCount(); });
    const long long called = Time::FrameCount();
    Manager->GenerateTrack(*Loader->Maps().Find("Stadium"), "Stadium Loop",
                           [&] { callback = Time::FrameCount(); });
    EXPECT_EQ(generated, -1) << "the call returns before the track stands";
    const bool done = StepUntil([&] { return loaded >= 0; });
    TrackGeneratorController::OnTrackGenerated.Remove(&generated);
    Highscore->OnHighscoreDataLoaded.Remove(&loaded);
    ASSERT_TRUE(done);
    EXPECT_GE(generated, called + 1);
    EXPECT_EQ(callback, generated) << "the caller hears it in the frame of the event";
    EXPECT_GE(loaded, generated + 2);
    EXPECT_FALSE(Generator->IsLoading());
    EXPECT_FALSE(Highscore->IsLoading());
}

struct HeldRead {
    std::atomic<bool> Running{true};
};

class LoadWaiter : public Component {
public:
    WorkerThread Worker;
    long long DoneFrame = -1;
    Routine Wait(std::shared_ptr<HeldRead> job) {
        co_await WaitForLoadWorker(Worker, job);
        DoneFrame = Time::FrameCount();
    }
};

class LoadWorkerWaitTest : public EngineTest, public ::testing::WithParamInterface<float> {};

// The worker's end is the test's to choose, so the frame the wait resumes in is exact.
TEST_P(LoadWorkerWaitTest, TheWaitResumesInTheFirstLaterFrameThatFindsTheReadReturnedAndJoinsIt) {
    auto* waiter = GameObject::Create("Waiter")->AddComponent<LoadWaiter>();
    Frames(1, GetParam());
    for (const int framesHeld : {0, 1, 3}) {
        auto job = std::make_shared<HeldRead>();
        std::atomic<bool> release{false};
        ASSERT_TRUE(StartLoadWorker(waiter->Worker, job, [&release](HeldRead&) {
            while (!release.load()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        }));
        const auto readReturned = [&] {
            release = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (job->Running.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            return !job->Running.load();
        };
        // Held for no frame: the read has returned before the wait begins.
        if (framesHeld == 0) {
            ASSERT_TRUE(readReturned());
        }
        waiter->DoneFrame = -1;
        const long long begun = Time::FrameCount();
        waiter->StartRoutine(waiter->Wait(job));
        EXPECT_EQ(waiter->DoneFrame, -1) << "never in the frame it began in";
        for (int i = 0; i < framesHeld; ++i) {
            Frames(1, GetParam());
            EXPECT_EQ(waiter->DoneFrame, -1) << framesHeld;
        }
        if (framesHeld > 0) {
            ASSERT_TRUE(readReturned());
        }
        Frames(1, GetParam());
        EXPECT_EQ(waiter->DoneFrame, begun + framesHeld + 1) << framesHeld;
        // A worker not joined refuses a new start.
        EXPECT_TRUE(waiter->Worker.Start([] {})) << framesHeld;
        waiter->Worker.Join();
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, LoadWorkerWaitTest, ::testing::ValuesIn(FRAME_TIMES), FrameTimeName);

INSTANTIATE_TEST_SUITE_P(FrameTimes, LoadFrameTest, ::testing::ValuesIn(FRAME_TIMES), FrameTimeName);

}  // namespace
