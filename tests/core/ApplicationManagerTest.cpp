/*
 * Checks how the application manager turns menu state changes into its paused and in-game flags,
 * when it accepts a restart, how it averages the frame rate, and how it treats the original
 * resolution and a quit. The fixture registers three one-object scenes and creates the menu state
 * machine, the scene loader and the application manager. Tests then step the menu with Walk and
 * bring in scenes with Load, while a recorder notes each event together with the menu state at
 * that moment. The menu state and the active scene are separate inputs, so a restart needs both to
 * be set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/GamePauseHook.h"
#include "core/Maps.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;

// Only this scene is entered in the loader's map list; the other two are registered so they can be
// loaded, but do not count as maps.
constexpr const char* MAP_SCENE = "Application Test Map";
constexpr const char* MENU_SCENE = "Application Test Menu";
constexpr const char* OTHER_SCENE = "Application Test Other";

// Records the three application events with the menu state in which each was raised.
class ApplicationEvents {
public:
    ApplicationEvents() {
        ApplicationManager::OnGamePaused.Add(this, [this] { Record("paused"); });
        ApplicationManager::OnGameUnaused.Add(this, [this] { Record("unpaused"); });
        ApplicationManager::OnGameSceneRestart.Add(this, [this] { Record("restart"); });
    }
    // The events are static and outlive the recorder, while the handlers capture its address.
    // Without the removal, a later event would call into a destroyed object.
    ~ApplicationEvents() {
        ApplicationManager::OnGamePaused.Remove(this);
        ApplicationManager::OnGameUnaused.Remove(this);
        ApplicationManager::OnGameSceneRestart.Remove(this);
    }
    // The handlers are bound to the address of the object that added them, so a copy would record
    // nothing itself.
    ApplicationEvents(const ApplicationEvents&) = delete;
    ApplicationEvents& operator=(const ApplicationEvents&) = delete;

    std::vector<std::string> Log;

private:
    // Writes the state as its enum number, for example "paused in 7" for IN_GAME_MENU_SCREEN, so
    // reordering MenuUIState changes the strings the tests expect. A MenuUIManager must exist
    // whenever an event is raised.
    void Record(const std::string& name) {
        MenuUIManager* menu = MenuUIManager::Instance();
        Log.push_back(name + " in " + std::to_string(static_cast<int>(menu->CurrentMenuUIState())));
    }
};

class ApplicationManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(MAP_SCENE, [](Scene&) { GameObject::Create("Ground"); });
        SceneManager::RegisterScene(MENU_SCENE, [](Scene&) { GameObject::Create("Menu"); });
        SceneManager::RegisterScene(OTHER_SCENE, [](Scene&) { GameObject::Create("Other"); });
        menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
        scenes = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        scenes->SetMaps(Maps{{Map{MAP_SCENE, nullptr, false}}});
        application = GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        Frames(1);
    }

    // A new menu state machine and application manager, as at start-up.
    void Restart() {
        // Both old managers have to be gone before their successors are created, so that
        // Instance() gives the new ones; the two assertions below check this. A failing ASSERT
        // leaves only this helper, and the calling test goes on.
        DestroyImmediate(menu->GetGameObject());
        DestroyImmediate(application->GetGameObject());
        menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
        application = GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        ASSERT_EQ(MenuUIManager::Instance(), menu);
        ASSERT_EQ(ApplicationManager::Instance(), application);
    }
    void Walk(std::initializer_list<S> states) {
        for (S state : states) menu->ChangeMenuUIState(state);
    }
    // Loads on top of the scenes already present and gives the load three frames to finish. The
    // loaded scene is then expected to be the active one.
    void Load(const char* scene) {
        scenes->LoadScene(scene, LoadSceneMode::ADDITIVE);
        Frames(3);
        ASSERT_EQ(scenes->GetActiveSceneName(), scene);
    }
    // The key is held for one frame and released for another, so that the next call counts as a
    // new press.
    void PressRestartKey() {
        Input::System().SimulateKey(KeyCode::R, true);
        Frames(1);
        Input::System().SimulateKey(KeyCode::R, false);
        Frames(1);
    }

    MenuUIManager* menu = nullptr;
    SceneLoadManager* scenes = nullptr;
    ApplicationManager* application = nullptr;
};

// The paused flag over whole flights, each from a fresh start; the events fire only when the flag changes.
TEST_F(ApplicationManagerTest, PausedFlagFollowsTheMenuStates) {
    struct Case {
        const char* name;
        std::vector<S> path;  // after the way into a flight
        std::vector<std::string> events;
        bool pausedAtEnd;
    };
    // The numbers in the events are the states already entered when the event fires: 7 pause menu,
    // 8 flying, 10 restart, 11 lesson panel, 1 main menu. Opening the settings from the pause menu
    // raises nothing, because the flag stays set there.
    const std::vector<Case> cases = {
        {"pause and resume",
         {S::IN_GAME_MENU_SCREEN, S::IN_GAME_SCREEN},
         {"paused in 7", "unpaused in 8"},
         false},
        {"restart from the pause menu, then pause again",
         {S::IN_GAME_MENU_SCREEN, S::RESTART_SCENE_SCREEN, S::IN_GAME_SCREEN, S::IN_GAME_MENU_SCREEN},
         {"paused in 7", "unpaused in 10", "paused in 7"},
         true},
        {"back to the training lesson panel",
         {S::IN_GAME_MENU_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN},
         {"paused in 7", "unpaused in 11"},
         false},
        {"restart key in the settings opened from the pause menu",
         {S::IN_GAME_MENU_SCREEN, S::SETTING_MENU_SCREEN, S::RESTART_SCENE_SCREEN},
         {"paused in 7", "unpaused in 10"},
         false},
        {"settings from the pause menu and back",
         {S::IN_GAME_MENU_SCREEN, S::SETTING_MENU_SCREEN, S::IN_GAME_MENU_SCREEN},
         {"paused in 7"},
         true},
        {"to the main menu: paused until the main menu is entered",
         {S::IN_GAME_MENU_SCREEN, S::UNLOADING_SCENE_SCREEN, S::MAIN_MENU_SCREEN},
         {"paused in 7", "unpaused in 1"},
         false},
        {"a lesson panel without pausing",
         {S::TRAINING_IN_GAME_MENU_SCREEN, S::IN_GAME_SCREEN, S::UNLOADING_SCENE_SCREEN, S::MAIN_MENU_SCREEN},
         {},
         false},
        {"the pause menu reached other than from flying does not pause",
         {S::TRAINING_IN_GAME_MENU_SCREEN, S::IN_GAME_MENU_SCREEN},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end paused, so each one needs new managers to keep its flag from reaching the
        // next.
        Restart();
        Walk({S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN,
              S::IN_GAME_SCREEN});
        EXPECT_TRUE(application->IsGame());
        // Created after the way into the flight, so that only events from the case's own path are
        // recorded.
        ApplicationEvents events;
        for (S state : c.path) {
            menu->ChangeMenuUIState(state);
            // Only IN_GAME_SCREEN counts as flying; the lesson panel and the restart screen do
            // not, even when the game is unpaused.
            EXPECT_EQ(application->IsGame(), state == S::IN_GAME_SCREEN);
        }
        EXPECT_EQ(events.Log, c.events);
        EXPECT_EQ(application->IsPaused(), c.pausedAtEnd);
        EXPECT_EQ(GamePauseHook::IsPaused(), c.pausedAtEnd) << "what the drone's placement asks";
    }
}

TEST_F(ApplicationManagerTest, RestartIsAcceptedOnlyWhileAStandingTrackIsFlown) {
    LogCapture log;
    ApplicationEvents events;
    Load(MENU_SCENE);
    Walk({S::MAIN_MENU_SCREEN});
    PressRestartKey();
    EXPECT_TRUE(events.Log.empty()) << "main menu";

    Walk({S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN});
    Load(MAP_SCENE);
    application->RestartGameScene();
    EXPECT_TRUE(events.Log.empty()) << "the map is active but its track is still being built";

    Walk({S::IN_GAME_SCREEN});
    application->RestartGameScene();
    EXPECT_EQ(events.Log, (std::vector<std::string>{"restart in 8"}));
    PressRestartKey();
    EXPECT_EQ(events.Log.size(), 2u) << "the restart key";

    // During a screen fade.
    GameObject* screen = GameObject::CreateWith<RectTransform>("Screen");
    menu->TransitionIn(screen->GetTransformAs<RectTransform>(), screen->AddComponent<CanvasGroup>(),
                       S::IN_GAME_SCREEN);
    application->RestartGameScene();
    // Lets the fade finish, so that the refusals that follow come from the scene work and not from
    // a transition still running.
    Frames(30);
    EXPECT_FALSE(menu->IsTransitionInProgress());
    // During a scene load and during an unload (which lasts until 1 s after it finished).
    scenes->LoadScene(OTHER_SCENE, LoadSceneMode::ADDITIVE);
    application->RestartGameScene();
    Frames(3);
    // Loading the other scene made it active. The map has to be active again, or the refusal below
    // could come from the wrong active scene instead of the unload.
    scenes->SetActiveScene(MAP_SCENE);
    scenes->UnloadScene(OTHER_SCENE);
    Frames(3);
    application->RestartGameScene();
    EXPECT_EQ(events.Log.size(), 2u);

    int refusals = 0;
    for (const auto& line : log.Lines)
        refusals += line.Level == LogLevel::ERROR && line.Text == "Can't restart! Game scene is not active!";
    // One refusal each for the main menu, the track still being built, the fade, the load and the
    // unload. The two accepted restarts log no such error.
    EXPECT_EQ(refusals, 5);
}

TEST_F(ApplicationManagerTest, RestartIsRefusedWithoutTheManagersItAsks) {
    LogCapture log;
    ApplicationEvents events;
    // The destruction takes effect within the next frame, so the restart is requested when the
    // scene loader is already gone. The request must end in the usual refusal.
    Destroy(scenes->GetGameObject());
    Frames(1);
    application->RestartGameScene();
    EXPECT_TRUE(events.Log.empty());
    EXPECT_TRUE(log.Contains("Can't restart! Game scene is not active!"));
}

TEST_F(ApplicationManagerTest, FrameRateAveragesTheLastThirtyFrames) {
    // The manager from SetUp has already lived through a frame; a new one is needed to see the
    // value before the first sample.
    Restart();
    ApplicationManager* manager = application;
    EXPECT_EQ(manager->AverageFPSCount(), 0.0f) << "no frame has ended yet";
    Frames(10, 0.1f);
    EXPECT_NEAR(manager->AverageFPSCount(), 10.0f, 1e-3f);
    // Thirty frames fill the whole window and push out the ten samples of 10 fps.
    Frames(30, 0.02f);
    EXPECT_EQ(manager->FpsSampleCount(), ApplicationManager::FPS_SAMPLE_COUNT);
    EXPECT_NEAR(manager->AverageFPSCount(), 50.0f, 1e-3f) << "the ten slow frames have left the window";
    Frames(15, 0.04f);
    // The mean is taken over the rates of the frames: (15 * 50 + 15 * 25) / 30 = 37.5. Dividing 30
    // frames by their 0.9 s would give 33.3 instead.
    EXPECT_NEAR(manager->AverageFPSCount(), (15 * 50.0f + 15 * 25.0f) / 30, 1e-3f);
}

TEST_F(ApplicationManagerTest, OriginalScreenResolutionKeepsTheFirstCompleteValue) {
    // A size with a zero side is stored but still counts as incomplete, so the next call may
    // replace it. Once 2400 x 1080 is in, 800 x 600 is ignored.
    application->SetOriginalScreenResolution({0, 1080});
    EXPECT_EQ(application->OriginalScreenResolution(), (Vector2{0, 1080}));
    application->SetOriginalScreenResolution({2400, 1080});
    application->SetOriginalScreenResolution({800, 600});
    EXPECT_EQ(application->OriginalScreenResolution(), (Vector2{2400, 1080}));
}

TEST_F(ApplicationManagerTest, QuitAsksTheHostToStop) {
    application->QuitApplication();
    EXPECT_TRUE(engine().QuitRequested());
}

}  // namespace
}  // namespace nimbrel::testing
