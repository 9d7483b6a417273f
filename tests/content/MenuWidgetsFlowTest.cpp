// Message windows, the paused flag, restarts and the pointer in the scenes as the application runs them.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MenuStartTest.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "support/FakeTrackManager.h"
#include "support/StartUpHold.h"
#include "support/TestPromoList.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;

// The tests drive the registered application content frame by frame, from the splash through the
// menus into a flight, and watch what the managers report. SetUp registers the content, holds the
// start-up at the splash and subscribes to three static application events, which append to one
// ordered list. LoadMenus, GoTo and PressKey move the application on, and RunWhile bounds each
// wait by a frame count. SetUp has to run before the manager pointers are used, and LoadMenus
// before a menu state is requested.
class MenuWidgetsFlowTest : public MenuStartTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().SetScreenSize({2400, 1080});
        RegisterContent({.Promo = ServeTestPromoList()});
        // The name may already be registered, so the template is added only when absent. A bare
        // Rigidbody on the root is all this stand-alone drone consists of.
        if (!Templates::Exists(TemplateNames::DRONE))
            Templates::Register(TemplateNames::DRONE,
                                [](GameObject& root) { root.AddComponent<Rigidbody>(); });
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        Frames(1);
        HoldStartUp();
        menu = MenuUIManager::Instance();
        loader = SceneLoadManager::Instance();
        windows = MessageWindowManager::Instance();
        application = ApplicationManager::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(windows, nullptr);
        ASSERT_NE(application, nullptr);
        // The events are static and the handlers capture the fixture, so the same key, this, is
        // used again in TearDown to take them off.
        ApplicationManager::OnGamePaused.Add(this, [this] { events.push_back("paused"); });
        ApplicationManager::OnGameUnaused.Add(this, [this] { events.push_back("unpaused"); });
        ApplicationManager::OnGameSceneRestart.Add(this, [this] { events.push_back("restart"); });
    }
    void TearDown() override {
        // Unsubscribing comes before the engine is torn down, so nothing raised during the
        // teardown is written into this fixture's list.
        ApplicationManager::OnGamePaused.Remove(this);
        ApplicationManager::OnGameUnaused.Remove(this);
        ApplicationManager::OnGameSceneRestart.Remove(this);
        EngineTest::TearDown();
        RenderSettings::Reset();
    }
    void LoadMenus() {
        LoadMenuOverBackdrop();
        // Both conditions are needed: the menu load is only requested when the backdrop's load
        // completes, so the missing scene covers the time before that, and the loading flag covers
        // the rest.
        RunWhile([&] { return !SceneManager::GetSceneByName(SceneNames::MENU) || loader->IsSceneLoading(); });
    }
    void GoTo(S state) {
        menu->ChangeMenuUIState(state);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
    }
    // The condition is tested before each frame, so no frame runs if it is already false. When the
    // limit runs out the test is marked as failed but goes on, since the check is not a fatal one.
    void RunWhile(const std::function<bool()>& busy, int limit = 600) {
        for (int i = 0; i < limit && busy(); ++i) Frames(1);
        EXPECT_FALSE(busy());
    }
    // Press and release each get a frame of their own, so a second press of the same key, as with
    // R below, is seen as a new one.
    void PressKey(KeyCode key) {
        Input::System().SimulateKey(key, true);
        Frames(1);
        Input::System().SimulateKey(key, false);
        Frames(1);
    }
    // A pointer press and release on the window's N-button, then the click animation.
    void DismissWithThePointer() {
        auto* rect =
            windows->DefaultMessageWindow()->FirstNButton()->GetGameObject()->GetTransformAs<RectTransform>();
        const Vector2 at = rect->WorldRect().Center();
        // The three phases go straight to the event system at one point, in the order a real click
        // has, with no frame between them.
        for (PointerPhase phase : {PointerPhase::MOVE, PointerPhase::DOWN, PointerPhase::UP}) {
            PointerEvent e;
            e.Position = at;
            e.Phase = phase;
            EventSystem::Current().ProcessPointer(e);
        }
        RunWhile([&] { return windows->IsMessageWindowOpened(); }, 60);
    }

    MenuUIManager* menu = nullptr;
    SceneLoadManager* loader = nullptr;
    MessageWindowManager* windows = nullptr;
    ApplicationManager* application = nullptr;
    FakeTrackManager tracks;
    std::vector<std::string> events;
};

TEST_F(MenuWidgetsFlowTest, WindowHeldOnTheSplashOpensInTheMainMenuAndClosesWithThePointer) {
    windows->Show(MessageWindowParams::Warning("User Display Notification/Joystick Not Calibrated").Build());
    LoadMenus();
    Frames(30);
    EXPECT_FALSE(windows->IsMessageWindowOpened()) << "held back on the splash";

    GoTo(S::MAIN_MENU_SCREEN);
    // Opening is not immediate on entering the main menu, so the window gets up to 30 frames to
    // appear.
    RunWhile([&] { return !windows->IsMessageWindowOpened(); }, 30);
    EXPECT_TRUE(windows->GetComponent<Canvas>()->Enabled());
    EXPECT_TRUE(Input::PointerVisible());
    DismissWithThePointer();
    EXPECT_FALSE(windows->GetComponent<Canvas>()->Enabled());
}

TEST_F(MenuWidgetsFlowTest, AFlightPausesRestartsAndResumes) {
    LoadMenus();
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_SCENE_SCREEN);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    PressKey(KeyCode::R);
    EXPECT_TRUE(events.empty()) << "no restart in the menus";

    tracks.Chosen = *loader->Maps().Find(SceneNames::STADIUM);
    // GoTo is not used here because the next steps must catch the moment when the map is active
    // but the track is still pending.
    menu->ChangeMenuUIState(S::LOADING_SCENE_SCREEN);
    RunWhile([&] { return !loader->IsGameSceneActive(); });
    PressKey(KeyCode::R);
    EXPECT_TRUE(events.empty()) << "the map stands, its track does not yet";
    tracks.FinishTrack();
    // Reaching the flight state is not enough: its fades must end too, as a state change asked for
    // during a transition is refused.
    RunWhile(
        [&] { return menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || menu->IsTransitionInProgress(); });
    EXPECT_TRUE(application->IsGame());
    EXPECT_FALSE(Input::PointerVisible()) << "hidden while flying";

    PressKey(KeyCode::R);
    EXPECT_EQ(events, (std::vector<std::string>{"restart"}));

    PressKey(KeyCode::ESCAPE);
    // The state is checked without waiting for the fade, since it changes as soon as the key is
    // handled.
    EXPECT_EQ(menu->CurrentMenuUIState(), S::IN_GAME_MENU_SCREEN);
    EXPECT_TRUE(application->IsPaused());
    EXPECT_TRUE(Input::PointerVisible());
    RunWhile([&] { return menu->IsTransitionInProgress(); });
    GoTo(S::IN_GAME_SCREEN);
    EXPECT_FALSE(application->IsPaused());

    PressKey(KeyCode::ESCAPE);
    RunWhile([&] { return menu->IsTransitionInProgress(); });
    GoTo(S::UNLOADING_SCENE_SCREEN);
    EXPECT_TRUE(application->IsPaused()) << "paused until the main menu is entered";
    // Only the state is awaited, not its fade, because entering the main menu is what lifts the
    // pause.
    RunWhile([&] { return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN; });
    EXPECT_FALSE(application->IsPaused());
    // The exact list also proves what did not happen: the two early R presses left no entry, and
    // each of the two pauses was raised and lifted once.
    EXPECT_EQ(events, (std::vector<std::string>{"restart", "paused", "unpaused", "paused", "unpaused"}));
}

}  // namespace
}  // namespace nimbrel::testing
