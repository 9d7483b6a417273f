/*
 * Checks how race times are ranked, announced and stored. One test calls Classify and Insert on
 * plain vectors; the fixture tests generate a track, fly it with the path pilot, collect what the
 * highscore controller announces and read the saved file back. Loading and saving finish some time
 * after the event that starts them, so a test waits for the load before it flies and calls
 * WaitForSaves before it reads the file.
 */
#include <gtest/gtest.h>

#include <bit>

#include "content/ContentNames.h"
#include "core/NimbrelPaths.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "support/LogCapture.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

using Placing = TrackHighscoreController::Placing;

TEST(HighscoreTable, RaceTimesAreClassedAgainstTheFiveBest) {
    struct Case {
        std::vector<float> kept;
        float time;
        Placing placing;
        std::vector<float> after;
    };
    // Five entries in ascending order are a full list. Against it 60 ties with the slowest and is
    // refused, while 59.9 takes its place; 5 goes in front and pushes 60 off the end.
    const std::vector<float> five = {10, 20, 30, 40, 60};
    const Case cases[] = {
        {{}, 10, Placing::NEW_BEST_TIME, {10}},
        {{40, 50}, 40, Placing::TOP_PICK_TIME, {40, 40, 50}},  // equal is not better
        {{40, 50}, 39.99f, Placing::NEW_BEST_TIME, {39.99f, 40, 50}},
        {{40}, 45, Placing::TOP_PICK_TIME, {40, 45}},
        {five, 60, Placing::NO_HIGHSCORE, five},
        {five, 59.9f, Placing::TOP_PICK_TIME, {10, 20, 30, 40, 59.9f}},
        {five, 5, Placing::NEW_BEST_TIME, {5, 10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrackHighscoreController::Classify(c.kept, c.time), c.placing) << c.time;
        std::vector<float> times = c.kept;
        if (c.placing != Placing::NO_HIGHSCORE) TrackHighscoreController::Insert(times, c.time);
        EXPECT_EQ(times, c.after) << c.time;
    }
}

class HighscoreTest : public RaceTest {
protected:
    std::string File() const {
        return NimbrelPaths::GetHighscoreFileForMapAndTrack("Stadium", "Stadium Loop");
    }
    // Flies one whole race of the loaded track at race speed along its line.
    float FlyRace() {
        std::vector<float> races;
        // The stopwatch has to be read inside the callback: where the entrance is also the exit,
        // the pass that finishes a race starts the next one straight after.
        Lap->OnRaceFinished.Add(&races, [&] { races.push_back(Lap->CurrentStopwatchTime()); });
        PathPilot* pilot = Pilot();
        pilot->Loop = Generator->RacingLinePath();
        pilot->Distance = pilot->Loop->GetClosestDistanceAlongPath(TimingGatePositions()[0]) - 10.0;
        pilot->Speed = 36.0f;
        for (int i = 0; i < 3000 && races.empty(); ++i) Steps(1);
        pilot->Speed = 0;
        Lap->OnRaceFinished.Remove(&races);
        return races.empty() ? -1.0f : races[0];
    }
};

TEST_F(HighscoreTest, AFinishedRaceIsRankedAnnouncedAndSavedExactly) {
    LoadMap(SceneNames::STADIUM);
    std::vector<std::string> events;
    std::vector<float> times;
    Highscore->OnHighscoreDataLoaded.Add(&events, [&](const HighscoreData& data) {
        events.push_back("Loaded " + std::to_string(data.TrackTimes.size()));
    });
    Highscore->OnNewBestTime.Add(&events, [&](float t) {
        events.push_back("NewBest");
        times.push_back(t);
    });
    Highscore->OnTopPickTime.Add(&events, [&](float t) {
        events.push_back("TopPick");
        times.push_back(t);
    });
    Highscore->OnNoHighscore.Add(&events, [&](float t) {
        events.push_back("NoHighscore");
        times.push_back(t);
    });
    const long long generatedFrame = [&] {
        long long frame = -1;
        TrackGeneratorController::OnTrackGenerated.Add(&frame, [&] { frame = Time::FrameCount(); });
        EXPECT_TRUE(Generate("Stadium", "Stadium Loop"));
        TrackGeneratorController::OnTrackGenerated.Remove(&frame);
        return frame;
    }();
    long long loadedFrame = -1;
    Highscore->OnHighscoreDataLoaded.Add(&loadedFrame,
                                         [&](const HighscoreData&) { loadedFrame = Time::FrameCount(); });
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"Loaded 0"});

    const float race = FlyRace();
    ASSERT_GT(race, 0.0f);
    Highscore->WaitForSaves();
    EXPECT_EQ(events.back(), "NewBest");
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0], race);
    const HighscoreData saved = RaceFiles::ReadHighscores(File());
    ASSERT_EQ(saved.TrackTimes.size(), 1u);
    // Comparing bit patterns demands that the time survives writing and reading without the
    // slightest rounding.
    EXPECT_EQ(std::bit_cast<uint32_t>(saved.TrackTimes[0]), std::bit_cast<uint32_t>(race));

    // A full list of faster times: no highscore and the file is left alone.
    HighscoreData faster;
    faster.TrackTimes = {1, 2, 3, 4, 5};
    ASSERT_TRUE(
        RaceFiles::WriteHighscores(NimbrelPaths::GetHighscoreDirectoryForMap("Stadium"), File(), faster));
    // Generating the track again makes the controller load again, so the file has to be in place
    // by now. The wait looks at the last event because earlier ones are still in the list.
    Generator->DestroyTrack(false);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    ASSERT_TRUE(StepUntil([&] { return events.back() == "Loaded 5"; }));
    EXPECT_GT(loadedFrame, generatedFrame) << "never in the frame of the track's own event";
    FlyRace();
    Highscore->WaitForSaves();
    // Had the second race not finished, "Loaded 5" would still be the last event, so this also
    // shows that the flight counted.
    EXPECT_EQ(events.back(), "NoHighscore");
    EXPECT_EQ(RaceFiles::ReadHighscores(File()).TrackTimes, faster.TrackTimes);
    Highscore->OnHighscoreDataLoaded.Remove(&events);
    Highscore->OnHighscoreDataLoaded.Remove(&loadedFrame);
    Highscore->OnNewBestTime.Remove(&events);
    Highscore->OnTopPickTime.Remove(&events);
    Highscore->OnNoHighscore.Remove(&events);
}

TEST_F(HighscoreTest, AKilledSaveLeavesThePreviousFileAndSavesNeverInterleave) {
    LoadMap(SceneNames::STADIUM);
    HighscoreData before;
    before.TrackTimes = {50.0f};
    ASSERT_TRUE(
        RaceFiles::WriteHighscores(NimbrelPaths::GetHighscoreDirectoryForMap("Stadium"), File(), before));
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    // The 50 s entry must be in memory before the race is ranked, or the count of five at the end
    // would not hold.
    ASSERT_TRUE(StepUntil([&] { return !Highscore->IsLoading(); }));
    // Breaks the save off after 3 bytes. The limit stays in force until WaitForSaves returns,
    // since the write may still be pending when FlyRace ends; -1 then lifts it for the later
    // saves.
    FileSystem::SetWriteFailureAfterBytes(3);
    LogCapture log;
    const float race = FlyRace();
    Highscore->WaitForSaves();
    FileSystem::SetWriteFailureAfterBytes(-1);
    EXPECT_EQ(RaceFiles::ReadHighscores(File()).TrackTimes, before.TrackTimes) << "the old file is whole";
    EXPECT_TRUE(log.Contains("could not write"));

    // Races finished back to back: every save runs after the one before, and the file ends with the last
    // list.
    for (int i = 0; i < 3; ++i) FlyRace();
    Highscore->WaitForSaves();
    const HighscoreData after = RaceFiles::ReadHighscores(File());
    EXPECT_EQ(after.TrackTimes, Highscore->HighscoreData().TrackTimes);
    // The 50 s entry, the race whose save failed and three more make 1 + 1 + 3 = 5. A failed save
    // thus loses nothing from the list in memory, and the next good save writes it.
    EXPECT_EQ(after.TrackTimes.size(), 5u);
    EXPECT_EQ(after.TrackTimes.front(), std::min(race, after.TrackTimes.front()));
}

}  // namespace

// The highscore and ghost controllers hear the lap controller they were enabled with. Given another one while
// enabled, they must still let go of the first at disable, even once it is gone, and never reach into it.
TEST_F(RaceTest, ALapControllerSwappedOutAndDestroyedIsLetGoOfAtDisable) {
    auto* spare = GameObject::Create("Spare lap controller")->AddComponent<TrackLapController>();
    Highscore->SetControllers(Generator, spare);
    Ghost->SetControllers(Generator, spare);
    // Gone before either controller is disabled, so the disable below meets a source that no
    // longer exists. Clearing Lap keeps later code from reaching it through the fixture.
    DestroyImmediate(Lap->GetGameObject());
    Lap = nullptr;
    Highscore->SetEnabled(false);
    Ghost->SetEnabled(false);
    Highscore->SetEnabled(true);
    Ghost->SetEnabled(true);
    // Between them the two controllers hold one subscription to this event. Zero would mean that
    // enabling did not pick up the spare, two that a listener was added twice.
    EXPECT_EQ(spare->OnRaceFinished.Count(), 1u);
    Steps(3);
}
