/*
 * Checks how scenes are loaded and unloaded, both directly through the loader and as a result of
 * menu states. Entering the loading screen loads the chosen map and then generates its track;
 * entering the unloading screen unloads the map, waits, and tears the track down. Loader events,
 * state changes and calls to the fake track manager go into Tracks.Calls, so one list fixes their
 * order across objects. Loading and unloading each allow one operation at a time, but the two may
 * overlap. A successful load or unload needs frames to run before it completes.
 */
#include <gtest/gtest.h>

#include "core/SceneLoadManager.h"
#include "support/EngineFixture.h"
#include "support/FakeTrackManager.h"
#include "support/MenuHarness.h"

using namespace nimbrel;
using namespace nimbrel::testing;
using S = MenuUIState;

namespace {

class SceneLoadManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Background", "Menu", "MapA", "MapHidden", "MapB"})
            SceneManager::RegisterScene(name,
                                        [name](Scene&) { GameObject::Create(std::string(name) + " root"); });
        // These states have screens, so changes between them fade, and a change requested during a
        // fade would be refused; GoTo therefore waits.
        _menu = std::make_unique<MenuHarness>(
            std::vector<S>{S::MAIN_MENU_SCREEN, S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN,
                           S::IN_GAME_SCREEN, S::IN_GAME_MENU_SCREEN, S::UNLOADING_SCENE_SCREEN});
        Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        Maps maps;
        // The third field is true only for MapHidden, which still counts as a game scene. Menu and
        // Background are registered as scenes but are not in this list.
        maps.Data = {{"MapA", nullptr, false}, {"MapHidden", nullptr, true}, {"MapB", nullptr, false}};
        Loader->SetMaps(maps);
        SceneLoadManager::OnSceneLoaded.Add(this, [this](const std::string& name, bool game) {
            Tracks.Calls.push_back("OnSceneLoaded(" + name + "," + (game ? "true" : "false") + ")");
        });
        SceneLoadManager::OnSceneUnloaded.Add(this, [this](const std::string& name, bool game) {
            Tracks.Calls.push_back("OnSceneUnloaded(" + name + "," + (game ? "true" : "false") + ")");
        });
        MenuUIManager::OnMenuUIStateChanged.Add(this, [this](S, S s) {
            Tracks.Calls.push_back(std::string("State(") + MenuUIStateName(s) + ")");
        });
    }
    void TearDown() override {
        // The events are static and the handlers capture this, so they have to go before the
        // fixture does.
        SceneLoadManager::OnSceneLoaded.Remove(this);
        SceneLoadManager::OnSceneUnloaded.Remove(this);
        MenuUIManager::OnMenuUIStateChanged.Remove(this);
        EngineTest::TearDown();
    }

    MenuUIManager* Menu() { return _menu->Manager; }
    // Requests a state and lets its fades finish.
    void GoTo(S state) {
        Menu()->ChangeMenuUIState(state);
        for (int i = 0; i < 100 && Menu()->IsTransitionInProgress(); ++i) Frames(1, 0.1f);
    }
    void LoadAndWait(const std::string& name) {
        Loader->LoadScene(name, LoadSceneMode::ADDITIVE);
        Frames(2, 0.1f);
    }
    // Menu flow up to a flight on MapA, with the track standing at once.
    void FlyOnMapA() {
        LoadAndWait("Background");
        GoTo(S::MAIN_MENU_SCREEN);
        GoTo(S::CHOOSE_TRACK_SCREEN);
        Tracks.Chosen = {"MapA", nullptr, false};
        // Lets the track finish without a FinishTrack call, so the flight state follows by itself.
        Tracks.GenerateAtOnce = true;
        GoTo(S::LOADING_SCENE_SCREEN);
        for (int i = 0; i < 20 && Menu()->CurrentMenuUIState() != S::IN_GAME_SCREEN; ++i) Frames(1, 0.1f);
        ASSERT_EQ(Menu()->CurrentMenuUIState(), S::IN_GAME_SCREEN);
        // Half a second for the fade into the flight screen; the caller's next state change would
        // be refused during it.
        Frames(5, 0.1f);
        Tracks.Calls.clear();
    }

    SceneLoadManager* Loader = nullptr;
    FakeTrackManager Tracks;

private:
    std::unique_ptr<MenuHarness> _menu;
};

TEST_F(SceneLoadManagerTest, GameScenesAreExactlyTheCatalogueEntries) {
    // The comparison is exact: a different case, a trailing space or an empty name is no match.
    const std::pair<const char*, bool> cases[] = {
        {"MapA", true},    {"MapHidden", true}, {"MapB", true},   {"Menu", false}, {"Background", false},
        {"Splash", false}, {"mapa", false},     {"MapA ", false}, {"", false},
    };
    for (auto [name, game] : cases) EXPECT_EQ(Loader->IsGameScene(name), game) << name;
    LoadAndWait("Menu");
    EXPECT_EQ(Loader->GetActiveSceneName(), "Menu");
    EXPECT_FALSE(Loader->IsGameSceneActive());
    LoadAndWait("MapHidden");
    EXPECT_TRUE(Loader->IsGameSceneActive());
    Loader->SetActiveScene("Menu");
    EXPECT_EQ(Loader->GetActiveSceneName(), "Menu");
}

TEST_F(SceneLoadManagerTest, LoadingScreenLoadsTheMapActiveBeforeTheTrackIsGenerated) {
    LoadAndWait("Background");
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    Tracks.Chosen = {"MapA", nullptr, false};
    Tracks.Calls.clear();
    // GoTo returns as the fades end, with the load still under way; one more frame completes it.
    GoTo(S::LOADING_SCENE_SCREEN);
    EXPECT_TRUE(Loader->IsSceneLoading());
    Frames(1, 0.1f);
    EXPECT_FALSE(Loader->IsSceneLoading());
    // The track is asked for while MapA is already active, and before OnSceneLoaded tells
    // listeners about the map.
    const std::vector<std::string> expected{"State(LOADING_SCENE_SCREEN)", "GenerateTrack(active=MapA)",
                                            "OnSceneLoaded(MapA,true)"};
    EXPECT_EQ(Tracks.Calls, expected);
    // The flight screen follows only once the track stands.
    Frames(5, 0.1f);
    EXPECT_EQ(Menu()->CurrentMenuUIState(), S::LOADING_SCENE_SCREEN);
    Tracks.FinishTrack();
    EXPECT_EQ(Menu()->CurrentMenuUIState(), S::IN_GAME_SCREEN);
}

TEST_F(SceneLoadManagerTest, UnloadingScreenTearsDownOneSecondAfterTheUnload) {
    FlyOnMapA();
    GoTo(S::IN_GAME_MENU_SCREEN);
    Tracks.Calls.clear();
    // Not GoTo: the loop below has to look after each frame to catch the moment the scene
    // disappears. Its 40 frames make 4 s, which covers the fades, the unload and the wait.
    Menu()->ChangeMenuUIState(S::UNLOADING_SCENE_SCREEN);
    double unloadedAt = -1;
    for (int i = 0; i < 40; ++i) {
        Frames(1, 0.1f);
        if (unloadedAt < 0 && !SceneManager::GetSceneByName("MapA")) {
            unloadedAt = Time::ElapsedDouble();
            EXPECT_TRUE(Loader->IsSceneUnloading());  // the handle holds through the wait
        }
    }
    ASSERT_GE(unloadedAt, 0);
    // The change to the main menu comes before OnSceneUnloaded, so listeners to that event run
    // with the state already changed.
    const std::vector<std::string> expected{"State(UNLOADING_SCENE_SCREEN)", "EndTrainingProcess",
                                            "DestroyTrack", "State(MAIN_MENU_SCREEN)",
                                            "OnSceneUnloaded(MapA,true)"};
    EXPECT_EQ(Tracks.Calls, expected);
    EXPECT_NEAR(Tracks.DestroyTime - unloadedAt, SceneLoadManager::TIME_TO_WAIT_AFTER_LOAD, 1e-4);
    EXPECT_FALSE(Loader->IsSceneUnloading());
    // The lowest-index loaded scene took over (here the one the fixture's objects were made in).
    EXPECT_EQ(Loader->GetActiveSceneName(), SceneManager::GetSceneAt(0)->Name());
    EXPECT_FALSE(Loader->IsGameSceneActive());
}

TEST_F(SceneLoadManagerTest, SecondLoadRefusedWhileAnUnloadMayRunAlongside) {
    LoadAndWait("Background");
    LogCapture log;
    bool secondCallback = false;
    bool unloaded = false;
    Loader->LoadScene("MapA", LoadSceneMode::ADDITIVE);
    // Refused together with its callback, which is dropped and not kept for later; the unload
    // after it is tracked separately and is accepted.
    Loader->LoadScene("MapB", LoadSceneMode::ADDITIVE, [&] { secondCallback = true; });
    Loader->UnloadScene("Background", [&] { unloaded = true; });
    EXPECT_TRUE(log.Contains("Can't load new scene because one loading is already in proggress..."));
    EXPECT_TRUE(Loader->IsSceneLoading());
    EXPECT_TRUE(Loader->IsSceneUnloading());
    Loader->UnloadScene("Background");
    EXPECT_TRUE(log.Contains("Can't unload new scene because one unloading is already in proggress..."));
    // 1.5 s, longer than the one-second wait after an unload, so the unload callback has run by
    // then.
    Frames(15, 0.1f);
    EXPECT_TRUE(SceneManager::GetSceneByName("MapA"));
    EXPECT_FALSE(SceneManager::GetSceneByName("MapB"));
    EXPECT_FALSE(SceneManager::GetSceneByName("Background"));
    EXPECT_FALSE(secondCallback);
    EXPECT_TRUE(unloaded);
}

TEST_F(SceneLoadManagerTest, ALoadMayStartFromTheCallbackOfTheLast) {
    LogCapture log;
    // The inner load is accepted only if the loader counts the first one as finished before it
    // calls back; otherwise the Menu scene would not load.
    Loader->LoadScene("Background", LoadSceneMode::ADDITIVE,
                      [&] { Loader->LoadScene("Menu", LoadSceneMode::ADDITIVE); });
    Frames(3, 0.1f);
    EXPECT_TRUE(SceneManager::GetSceneByName("Menu"));
    EXPECT_EQ(Loader->GetActiveSceneName(), "Menu");
    EXPECT_EQ(log.Count(LogLevel::WARNING), 0);
}

TEST_F(SceneLoadManagerTest, AFailedLoadBlocksNothingAndLeavesTheLoadingScreen) {
    LogCapture log;
    bool called = false;
    Loader->LoadScene("Nowhere", LoadSceneMode::ADDITIVE, [&] { called = true; });
    // No frame has run: a scene that isn't registered fails inside the call, and the loader is
    // free again at once.
    EXPECT_FALSE(Loader->IsSceneLoading());
    EXPECT_TRUE(log.Contains("SceneLoadManager :: LoadScene :: Scene Nowhere could not be loaded!"));
    LoadAndWait("Background");
    EXPECT_TRUE(SceneManager::GetSceneByName("Background"));
    EXPECT_FALSE(called);

    // A catalogue map whose scene is missing sends the user back instead of waiting forever.
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    Tracks.Chosen = {"Nowhere", nullptr, false};
    GoTo(S::LOADING_SCENE_SCREEN);
    Frames(10, 0.1f);
    EXPECT_EQ(Menu()->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
    // Nowhere is not in the map list, so an event for it would carry false; the check is that no
    // such call was recorded.
    EXPECT_TRUE(Tracks.Calls.end() ==
                std::find(Tracks.Calls.begin(), Tracks.Calls.end(), "OnSceneLoaded(Nowhere,false)"));
}

}  // namespace
