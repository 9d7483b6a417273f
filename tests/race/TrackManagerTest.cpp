/*
 * Drives the track manager through a menu harness and checks which track ends up flown, refused or
 * restarted. Choices go in through the manager's callbacks and restarts through a static
 * application event; results are read from the menu state, the generator's track data, the lap
 * events and the log. The work spans many frames, so a test triggers something, steps until a
 * state is reached, and only then asserts. The restart tests run once per frame time, the others
 * once.
 */
#include <gtest/gtest.h>

#include "content/ContentNames.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "engine/io/FileSystem.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "support/LogCapture.h"
#include "support/MenuHarness.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// Adds a menu to the race fixture, limited to the screens these flows pass through. The harness is
// built after the base setup, and two steps follow before a test body runs.
class TrackManagerTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Menu = std::make_unique<MenuHarness>(
            std::vector<MenuUIState>{MenuUIState::MAIN_MENU_SCREEN, MenuUIState::CHOOSE_TRACK_SCREEN,
                                     MenuUIState::LOADING_SCENE_SCREEN, MenuUIState::IN_GAME_SCREEN,
                                     MenuUIState::RESTART_SCENE_SCREEN, MenuUIState::UNLOADING_SCENE_SCREEN});
        Steps(2);
    }
    MenuUIState State() const { return Menu->Manager->CurrentMenuUIState(); }
    // Waits until no menu transition is in progress and the generator has finished loading, then
    // gives two more steps. A timeout returns only from this helper, so the caller still runs its
    // next statement.
    void Settle() {
        ASSERT_TRUE(
            StepUntil([&] { return !Menu->Manager->IsTransitionInProgress() && !Generator->IsLoading(); }));
        Steps(2);
    }
    std::unique_ptr<MenuHarness> Menu;
};

// Restarts at each frame time of FRAME_TIMES.
class TrackManagerRestartTest : public TrackManagerTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        TrackManagerTest::SetUp();
        // Set last, so the steps of the base setup are over before the parameter takes effect.
        FrameTime = GetParam();
    }
    // Every RACE track of every map, as (map, track).
    std::vector<std::pair<std::string, std::string>> RaceTracks() const {
        std::vector<std::pair<std::string, std::string>> tracks;
        for (const Map& map : Loader->Maps().Data)
            for (const std::string& file :
                 FileSystem::ListFiles(NimbrelPaths::GetRaceGatesFolderForMap(map.BuildSceneName))) {
                TrackData track;
                // A file that does not load is skipped without failing, so the caller has to check
                // that enough tracks remain.
                if (RaceFiles::ReadTrack(file, track) != RaceFiles::ReadResult::LOADED) continue;
                if (track.TrackType != TrackType::RACE) continue;
                std::string scene, name;
                NimbrelPaths::GetSceneAndTrackFromFilePath(file, scene, name);
                tracks.emplace_back(map.BuildSceneName, name);
            }
        return tracks;
    }
};

TEST_F(TrackManagerTest, TheChosenMapAndTrackAreFlownAndAMissingTrackLeavesTheLoadingScreen) {
    const Map* stadium = Loader->Maps().Find(SceneNames::STADIUM);
    ASSERT_NE(stadium, nullptr);
    // The map comes first because the track callback receives only a path. The folder in that path
    // says Forest, yet the map stays the stadium.
    Manager->OnMapChosenCallback(*stadium);
    // The track button hands over the file's path; only its name counts.
    Manager->OnTrackSelectedCallback("/somewhere/TrackData/Tracks/Forest/Stadium Loop.json");
    EXPECT_EQ(Manager->TrackName(), "Stadium Loop");
    EXPECT_EQ(Manager->Map().BuildSceneName, SceneNames::STADIUM);
    ASSERT_TRUE(StepUntil([&] { return State() == MenuUIState::IN_GAME_SCREEN && Generator->TrackData(); }));
    EXPECT_EQ(State(), MenuUIState::IN_GAME_SCREEN);
    ASSERT_NE(Generator->TrackData(), nullptr);

    // Another choice while a track stands: stored even though the generator refuses it.
    LogCapture log;
    // Stays false if the refused generation never reports completion.
    bool called = false;
    Manager->GenerateTrack(*stadium, "Stadium Sprint", [&] { called = true; });
    Steps(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(Manager->TrackName(), "Stadium Sprint");
    EXPECT_TRUE(log.Contains("Can't generate new track, because one is already loaded!"));

    // Back to the menu, then a track whose file is missing: the loading screen gives way to the unloading
    // one.
    Settle();
    Menu->Manager->ChangeMenuUIState(MenuUIState::UNLOADING_SCENE_SCREEN);
    ASSERT_TRUE(StepUntil([&] { return State() == MenuUIState::MAIN_MENU_SCREEN; }));
    EXPECT_EQ(Generator->TrackData(), nullptr) << "the flight's teardown destroyed the track";
    Settle();
    Manager->OnTrackSelectedCallback("Nowhere.json");
    // The menu already stands on MAIN_MENU_SCREEN here, so waiting for that alone would succeed at
    // once. Seeing the loading screen first proves that the menu left and came back.
    ASSERT_TRUE(StepUntil([&] { return State() == MenuUIState::LOADING_SCENE_SCREEN; }));
    ASSERT_TRUE(StepUntil([&] { return State() == MenuUIState::MAIN_MENU_SCREEN; }));
    EXPECT_TRUE(log.Contains("does not exist"));
    EXPECT_EQ(State(), MenuUIState::MAIN_MENU_SCREEN);
}

TEST_P(TrackManagerRestartTest, ARestartPutsTheDroneAndTheLapsBackOnceTheRestartScreenIsIn) {
    LogCapture log;
    ApplicationManager::OnGameSceneRestart.Invoke();
    Steps(2);
    EXPECT_TRUE(log.Contains("no track is loaded")) << "nothing to restart before the track stands";
    EXPECT_NE(State(), MenuUIState::RESTART_SCENE_SCREEN);

    LoadMap(SceneNames::STADIUM);
    ASSERT_TRUE(Generate("Stadium", "Stadium Loop"));
    Menu->Manager->ChangeMenuUIState(MenuUIState::IN_GAME_SCREEN);
    Settle();
    const Vector3 start = Generator->TrackData()->DronePosition.ToVector3();
    LapRecorder laps(Lap);
    // About 43 m from the start (the root of 900 + 25 + 900), so the final 0.1 m check cannot pass
    // unless the restart moves the drone.
    Pilot()->Body->SetPosition(start + Vector3(30, 5, 30));
    Steps(2);
    Pilot()->Body->SetIsKinematic(false);

    std::vector<std::string> order;
    // The address of the list is the key for both subscriptions. They capture locals, and this
    // event is static, so both are removed before the test ends.
    MenuUIManager::OnTransitionInDone.Add(
        &order, [&](MenuUIState s) { order.push_back(std::string("in ") + MenuUIStateName(s)); });
    Lap->OnRaceRestarted.Add(&order, [&] {
        order.push_back(std::string("laps reset on ") + MenuUIStateName(Menu->Manager->CurrentMenuUIState()));
        EXPECT_TRUE(Spawner->IsRepositioning()) << "the drone is put back first";
    });
    ApplicationManager::OnGameSceneRestart.Invoke();
    ASSERT_TRUE(StepUntil([&] { return order.size() >= 3; }));
    // The recorders stay subscribed while things settle, so a surplus fourth entry would still
    // break the comparison below.
    Settle();
    MenuUIManager::OnTransitionInDone.Remove(&order);
    Lap->OnRaceRestarted.Remove(&order);
    // The lap controller hears the restart screen's fade-in first, through the track manager.
    EXPECT_EQ(order, (std::vector<std::string>{"laps reset on RESTART_SCENE_SCREEN",
                                               "in RESTART_SCENE_SCREEN", "in IN_GAME_SCREEN"}));
    ASSERT_TRUE(StepUntil([&] { return !Spawner->IsRepositioning(); }));
    EXPECT_LT(Vector3::Distance(DronePosition(), start), 0.1f);
}

TEST_F(TrackManagerTest, TheTrainingTileChoosesTheTrainingTrackOfTheStadium) {
    const Map* stadium = Loader->Maps().Find(SceneNames::STADIUM);
    ASSERT_NE(stadium, nullptr);
    Manager->OnMapChosenCallback(*stadium);
    // No track is passed: the map chosen above and the manager's own constant decide what is
    // loaded.
    Manager->OnTrainingTrackSelectedCallback();
    EXPECT_EQ(Manager->TrackName(), TrackManager::TRAINING_TRACK_NAME);
    ASSERT_TRUE(StepUntil([&] { return State() == MenuUIState::IN_GAME_SCREEN && Generator->TrackData(); }));
    ASSERT_NE(Generator->TrackData(), nullptr);
    EXPECT_TRUE(Generator->IsTraining());
}

// The drone is carried back to the start pad through the physics; the jump there, from beyond the start gate
// through it backwards, is no pass, whatever the frame time: no race starts and no clock runs while the drone
// waits on the pad.
TEST_P(TrackManagerRestartTest, ARestartFromBeyondTheStartGateStartsNoRaceOnAnyTrack) {
    const auto tracks = RaceTracks();
    ASSERT_GE(tracks.size(), 6u);
    std::string loaded;
    for (const auto& [map, name] : tracks) {
        SCOPED_TRACE(name);
        // The list is grouped by map, so a scene is swapped only when the map changes. For two
        // tracks of one map, the second takes the else branch and replaces just the track. The
        // first entry finds nothing to unload.
        if (loaded != map) {
            if (!loaded.empty()) {
                Generator->DestroyTrack(false);
                Loader->UnloadScene(loaded);
                Seconds(1.5f);
            }
            ASSERT_NO_FATAL_FAILURE(LoadMap(map));
            loaded = map;
        } else {
            Generator->DestroyTrack(false);
            Steps(2);
        }
        ASSERT_TRUE(Generate(map, name));
        Menu->Manager->ChangeMenuUIState(MenuUIState::IN_GAME_SCREEN);
        Settle();
        // A new recorder per track, so the exact event lists below hold nothing from the track
        // before.
        LapRecorder laps(Lap);
        // Through the start gate at 10 m/s, to a stop 7 to 9 m past it at the gate's height.
        FlyThrough(0, 7.0f, 10.0f);
        // Proves that the gate was passed and a race was running; otherwise the restart would have
        // nothing to undo.
        ASSERT_EQ(laps.Events, (std::vector<std::string>{"LapStarted", "RaceStarted"}));
        ApplicationManager::OnGameSceneRestart.Invoke();
        ASSERT_TRUE(StepUntil([&] { return laps.Count("RaceRestarted") == 1; }));
        Settle();
        ASSERT_TRUE(StepUntil([&] { return !Spawner->IsRepositioning(); }));
        // Leaves a second for a late gate pass to show. A false one would add another LapStarted
        // after RaceRestarted and fail the exact comparison.
        Seconds(1.0f);
        EXPECT_EQ(laps.Events, (std::vector<std::string>{"LapStarted", "RaceStarted", "RaceRestarted"}));
        EXPECT_FALSE(Lap->IsRaceRunning());
        EXPECT_EQ(Lap->CurrentStopwatchTime(), 0.0f);
        EXPECT_EQ(Lap->CurrentlyActive(), Lap->DetectionGates().front());
    }
}

// Runs both TEST_P bodies once for each value in FRAME_TIMES, with the value supplied through
// GetParam.
INSTANTIATE_TEST_SUITE_P(FrameTimes, TrackManagerRestartTest, ::testing::ValuesIn(FRAME_TIMES),
                         FrameTimeName);

}  // namespace
