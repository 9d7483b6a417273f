#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "controls/JoystickManager.h"
#include "core/AudioManager.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "screens/CanvasBackground.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/FakeTrackManager.h"
#include "support/MenuHarness.h"
#include "support/StartUpHold.h"
#include "support/TestPromoList.h"

using namespace nimbrel;
using namespace nimbrel::testing;
using S = MenuUIState;

namespace {

// The scenes as the application runs them, from the splash to a flight on the training map and back.
class SceneFlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterContent({.Promo = ServeTestPromoList()});
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        Frames(1);
        HoldStartUp();
        Menu = MenuUIManager::Instance();
        Loader = SceneLoadManager::Instance();
        ASSERT_NE(Menu, nullptr);
        ASSERT_NE(Loader, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        RenderSettings::Reset();
    }
    // Requests a state and runs until its fades are over.
    void GoTo(S state) {
        Menu->ChangeMenuUIState(state);
        EXPECT_EQ(Menu->CurrentMenuUIState(), state);
        RunWhile([&] { return Menu->IsTransitionInProgress(); });
    }
    void RunWhile(const std::function<bool()>& busy, int limit = 600) {
        for (int i = 0; i < limit && busy(); ++i) Frames(1);
        EXPECT_FALSE(busy());
    }
    CanvasGroup* Screen(S state) {
        GameObject* go = GameObject::Find(MenuUIStateName(state));
        return go ? go->GetComponent<CanvasGroup>() : nullptr;
    }
    CanvasGroup* BackgroundGroup() {
        return FindObjectOfType<CanvasBackground>()->GetComponent<CanvasGroup>();
    }

    DataPackageCopy Data;
    MenuUIManager* Menu = nullptr;
    SceneLoadManager* Loader = nullptr;
    FakeTrackManager Tracks;
};

TEST_F(SceneFlowTest, FromTheSplashThroughAFlightAndBack) {
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::START_SPLASH_SCREEN);
    ASSERT_NE(Screen(S::START_SPLASH_SCREEN), nullptr);
    EXPECT_FLOAT_EQ(Screen(S::START_SPLASH_SCREEN)->Alpha(), 1.0f);
    ASSERT_NE(AudioManager::Instance(), nullptr);

    // The start-up's part: the backdrop, then the menu, each becoming active.
    Loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                      [&] { Loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
    RunWhile([&] { return !SceneManager::GetSceneByName(SceneNames::MENU) || Loader->IsSceneLoading(); });
    EXPECT_EQ(Loader->GetActiveSceneName(), SceneNames::MENU);
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    ASSERT_NE(spawner, nullptr);
    // The touch sticks show only while flying without a controller.
    GameObject* sticks = GameObject::Create("Touch Sticks");
    ASSERT_NE(JoystickManager::Instance(), nullptr);
    JoystickManager::Instance()->SetOnScreenSticks(sticks, nullptr, nullptr);
    // Every screen a fade-in is waited for has its canvas.
    for (S state : {S::LOADING_SCENE_SCREEN, S::UNLOADING_SCENE_SCREEN, S::RESTART_SCENE_SCREEN,
                    S::MAIN_MENU_SCREEN, S::IN_GAME_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN})
        EXPECT_NE(Screen(state), nullptr) << MenuUIStateName(state);

    GoTo(S::MAIN_MENU_SCREEN);
    EXPECT_FLOAT_EQ(Screen(S::START_SPLASH_SCREEN)->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(Screen(S::MAIN_MENU_SCREEN)->Alpha(), 1.0f);
    EXPECT_TRUE(Screen(S::MAIN_MENU_SCREEN)->Interactable());
    GoTo(S::CHOOSE_SCENE_SCREEN);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    Frames(40);  // the backdrop takes twice as long as a screen
    EXPECT_NEAR(BackgroundGroup()->Alpha(), 1.0f, 1e-5f);

    Tracks.Chosen = *Loader->Maps().Find(SceneNames::STADIUM);
    Tracks.GenerateAtOnce = true;
    GoTo(S::LOADING_SCENE_SCREEN);
    RunWhile(
        [&] { return Menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || Menu->IsTransitionInProgress(); });
    EXPECT_EQ(Loader->GetActiveSceneName(), SceneNames::STADIUM);
    EXPECT_TRUE(Loader->IsGameSceneActive());
    ASSERT_NE(spawner->DroneInstance(), nullptr);
    EXPECT_TRUE(spawner->DroneInstance()->GetComponent<RealDronePhysic>()->Assembled);
    EXPECT_FALSE(AudioManager::Instance()->Listener()->Enabled());  // the drone carries the listener
    Frames(40);
    EXPECT_NEAR(BackgroundGroup()->Alpha(), 0.0f, 1e-5f);
    EXPECT_TRUE(sticks->ActiveSelf());

    // Escape pauses the flight, then the pause menu goes back to the main menu.
    Input::System().SimulateKey(KeyCode::ESCAPE, true);
    Frames(1);
    Input::System().SimulateKey(KeyCode::ESCAPE, false);
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::IN_GAME_MENU_SCREEN);
    EXPECT_FALSE(sticks->ActiveSelf());
    RunWhile([&] { return Menu->IsTransitionInProgress(); });
    Ref<GameObject> drone = spawner->DroneInstance();
    GoTo(S::UNLOADING_SCENE_SCREEN);
    RunWhile(
        [&] { return Menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || Menu->IsTransitionInProgress(); });
    Frames(2);
    EXPECT_FALSE(SceneManager::GetSceneByName(SceneNames::STADIUM));
    EXPECT_FALSE(drone);
    EXPECT_EQ(spawner->DroneInstance(), nullptr);
    EXPECT_TRUE(AudioManager::Instance()->Listener()->Enabled());
    const std::vector<std::string> teardown{"GenerateTrack(active=Stadium)", "EndTrainingProcess",
                                            "DestroyTrack"};
    EXPECT_EQ(Tracks.Calls, teardown);
}

TEST_F(SceneFlowTest, BackPressesPlayTheGoBackSoundThroughThePool) {
    Loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                      [&] { Loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
    Frames(5);
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_SCENE_SCREEN);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    LogCapture log;
    // The second press falls inside the first one's fade: refused, but heard.
    Menu->GoBack();
    Menu->GoBack();
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::CHOOSE_SCENE_SCREEN);
    EXPECT_TRUE(log.Contains("Can't change menu UI state, UI transition is in progress!"));
    EXPECT_EQ(AudioManager::Instance()->Pool().TakenCount(), 2);
}

// The lesson panel is asked for when the loading screen has faded out, the flight screen when the restart
// screen has faded in. Each change fades two screens that end in the same frame, in the menu scene's table
// order; a request from either done event must be accepted whichever of the two ends first.
struct FadeDoneRequest {
    const char* Case;
    S To;  // the change whose fades are heard: from the loading screen, or from flying
    MenuEventRecord::Kind Heard;
    S HeardState, Request;
};

class FadeDoneRequestTest : public SceneFlowTest, public ::testing::WithParamInterface<FadeDoneRequest> {};

TEST_P(FadeDoneRequestTest, IsAcceptedWhicheverFadeEndsFirst) {
    const FadeDoneRequest& c = GetParam();
    Loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                      [&] { Loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
    Frames(5);
    GoTo(S::MAIN_MENU_SCREEN);
    Tracks.Chosen = *Loader->Maps().Find(SceneNames::STADIUM);
    GoTo(S::LOADING_SCENE_SCREEN);
    RunWhile([&] { return !Tracks.PendingTrack; });
    if (c.To == S::RESTART_SCENE_SCREEN) {
        Tracks.FinishTrack();
        RunWhile([&] {
            return Menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || Menu->IsTransitionInProgress();
        });
    }

    int heard = 0;
    Event<S>& event = c.Heard == MenuEventRecord::Kind::OUT_DONE ? MenuUIManager::OnTransitionOutDone
                                                                 : MenuUIManager::OnTransitionInDone;
    event.Add(&heard, [&](S state) {
        if (state != c.HeardState) return;
        ++heard;
        Menu->ChangeMenuUIState(c.Request);
    });
    if (c.To == S::IN_GAME_SCREEN)
        Tracks.FinishTrack();  // the loader asks for the flight screen
    else
        Menu->ChangeMenuUIState(c.To);
    RunWhile([&] { return heard == 0 || Menu->IsTransitionInProgress(); });
    event.Remove(&heard);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Menu->CurrentMenuUIState(), c.Request);
    EXPECT_FLOAT_EQ(Screen(c.Request)->Alpha(), 1.0f);
    EXPECT_TRUE(Screen(c.Request)->Interactable());
}

using Kind = MenuEventRecord::Kind;
INSTANTIATE_TEST_SUITE_P(
    Cases, FadeDoneRequestTest,
    ::testing::Values(FadeDoneRequest{"LessonPanelOnceLoadingFadedOut", S::IN_GAME_SCREEN, Kind::OUT_DONE,
                                      S::LOADING_SCENE_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN},
                      FadeDoneRequest{"LessonPanelOnceFlightFadedIn", S::IN_GAME_SCREEN, Kind::IN_DONE,
                                      S::IN_GAME_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN},
                      FadeDoneRequest{"FlightOnceRestartFadedIn", S::RESTART_SCENE_SCREEN, Kind::IN_DONE,
                                      S::RESTART_SCENE_SCREEN, S::IN_GAME_SCREEN},
                      FadeDoneRequest{"FlightOnceFlightFadedOut", S::RESTART_SCENE_SCREEN, Kind::OUT_DONE,
                                      S::IN_GAME_SCREEN, S::IN_GAME_SCREEN}),
    [](const auto& info) { return std::string(info.param.Case); });

}  // namespace
