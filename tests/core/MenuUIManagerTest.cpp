/*
 * Exercises the menu state machine: which changes it accepts, what history it keeps, how screens
 * fade and where one back press leads. Each test builds a MenuHarness with the states that get a
 * screen; an empty list means no fades, so a chain of changes goes through without running frames.
 * With screens, a change starts a transition that ends only as frames advance, and a
 * MenuEventRecorder collects the change and done events in order. Back navigation depends on the
 * path walked, since the same current state can lead to different targets.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"
#include "support/MenuHarness.h"

using namespace nimbrel;
using namespace nimbrel::testing;
using Kind = MenuEventRecord::Kind;
using S = MenuUIState;

namespace {

class MenuUIManagerTest : public EngineTest {
protected:
    // Walks the machine through states that have no screen, so every change is accepted at once.
    static void Visit(MenuUIManager* menu, std::initializer_list<S> states) {
        // Needs a harness whose visited states have no screens: with one, its fade would make the
        // machine refuse the next state in the list.
        for (S s : states) menu->ChangeMenuUIState(s);
    }
};

TEST_F(MenuUIManagerTest, ChangeRulesAndHistoryWindow) {
    MenuHarness menu({});
    MenuEventRecorder events;
    MenuUIManager* m = menu.Manager;
    EXPECT_EQ(m->CurrentMenuUIState(), S::START_SPLASH_SCREEN);

    // The current state again: nothing raised, nothing remembered.
    m->ChangeMenuUIState(S::START_SPLASH_SCREEN);
    EXPECT_TRUE(events.Events.empty());
    // The start state is not an entry: the history holds only states entered by an accepted
    // change.
    EXPECT_TRUE(m->StateHistory().empty());

    m->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    EXPECT_EQ(m->PreviousMenuUIState(), S::START_SPLASH_SCREEN);  // one entry only
    ASSERT_EQ(events.Events.size(), 1u);
    m->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    EXPECT_EQ(events.Events.size(), 1u);

    // Five states have been entered after this, and the history keeps four: MAIN_MENU_SCREEN drops
    // off the front and the current state stands at the back. The previous state is thus the entry
    // before the last, LOADING_SCENE_SCREEN.
    Visit(m, {S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN});
    const std::deque<S> lastFour{S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN,
                                 S::IN_GAME_SCREEN};
    EXPECT_EQ(m->StateHistory(), lastFour);
    EXPECT_EQ(m->PreviousMenuUIState(), S::LOADING_SCENE_SCREEN);
    // A state without screens gets no fade, so no done-event and the next change is accepted at once.
    EXPECT_FALSE(m->IsTransitionInProgress());
    EXPECT_EQ(
        events.Count(Kind::OUT_DONE, S::CHOOSE_SCENE_SCREEN) + events.Count(Kind::IN_DONE, S::IN_GAME_SCREEN),
        0);
}

TEST_F(MenuUIManagerTest, FadeTimingEventsAndInteractivity) {
    MenuHarness menu({S::START_SPLASH_SCREEN, S::MAIN_MENU_SCREEN});
    Screen splash = menu.Screens[S::START_SPLASH_SCREEN];
    Screen main = menu.Screens[S::MAIN_MENU_SCREEN];
    // The machine starts in the splash state without a change, so no fade-in has prepared this
    // screen. The fade-out checks need it opaque and taking input first.
    splash.Group->SetAlpha(1.0f);
    splash.Group->SetInteractable(true);
    splash.Group->SetBlocksRaycasts(true);
    MenuEventRecorder events;
    Frames(1, 0.1f);
    const long long startFrame = Time::FrameCount();

    menu.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    EXPECT_TRUE(menu.Manager->IsTransitionInProgress());
    // At once: the old screen stops taking input; nothing else moves this frame.
    EXPECT_FALSE(splash.Group->Interactable());
    EXPECT_FALSE(splash.Group->BlocksRaycasts());
    EXPECT_FLOAT_EQ(splash.Group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(main.Group->Alpha(), 0.0f);

    struct Expected {
        float outScale, outAlpha, inScale, inAlpha;
    };
    // Each 0.1 s frame covers 0.4 of the fade, which makes it 0.25 s long. The old screen grows
    // from 1 to 2 while its alpha falls to 0; the new one grows from 0.5 to 1 while its alpha
    // rises. After one frame that gives 1 + 0.4 = 1.4 and 0.5 + 0.5 * 0.4 = 0.7. The third frame
    // would reach 1.2 of the fade, so the values are held at their ends.
    const Expected frames[] = {{1.4f, 0.6f, 0.7f, 0.4f}, {1.8f, 0.2f, 0.9f, 0.8f}, {2.0f, 0.0f, 1.0f, 1.0f}};
    for (const Expected& e : frames) {
        Frames(1, 0.1f);
        SCOPED_TRACE(Time::FrameCount() - startFrame);
        EXPECT_NEAR(splash.Rect->LocalScale().x, e.outScale, 1e-5f);
        EXPECT_NEAR(splash.Rect->LocalScale().z, e.outScale, 1e-5f);
        EXPECT_NEAR(splash.Group->Alpha(), e.outAlpha, 1e-5f);
        EXPECT_NEAR(main.Rect->LocalScale().y, e.inScale, 1e-5f);
        EXPECT_NEAR(main.Group->Alpha(), e.inAlpha, 1e-5f);
    }
    // Both events in the third frame, fade-out first; the new screen takes input again only at the end.
    ASSERT_EQ(events.Events.size(), 3u);
    EXPECT_EQ(events.Events[1].kind, Kind::OUT_DONE);
    EXPECT_EQ(events.Events[1].state, S::START_SPLASH_SCREEN);
    EXPECT_EQ(events.Events[2].kind, Kind::IN_DONE);
    EXPECT_EQ(events.Events[2].state, S::MAIN_MENU_SCREEN);
    EXPECT_EQ(events.Events[1].frame, startFrame + 3);
    EXPECT_EQ(events.Events[2].frame, startFrame + 3);
    EXPECT_TRUE(main.Group->Interactable());
    EXPECT_TRUE(main.Group->BlocksRaycasts());
    EXPECT_FALSE(menu.Manager->IsTransitionInProgress());
}

TEST_F(MenuUIManagerTest, ChangeDuringFadeIsRefusedAndOneFromADoneEventIsNot) {
    MenuHarness menu({S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN});
    MenuEventRecorder events;
    LogCapture log;
    menu.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);  // splash has no screen: only a fade-in
    menu.Manager->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    EXPECT_EQ(menu.Manager->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
    EXPECT_TRUE(log.Contains("Can't change menu UI state, UI transition is in progress!"));
    EXPECT_EQ(log.Lines.back().Level, LogLevel::INFO);

    // A caller that must not lose its request issues it from a done-event.
    MenuUIManager::OnTransitionInDone.Add(&log, [&](S s) {
        if (s == S::MAIN_MENU_SCREEN) menu.Manager->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    });
    // One second in all, enough for the fade-in and the quarter-second swap that its done-event
    // starts.
    Frames(20, 0.05f);
    MenuUIManager::OnTransitionInDone.Remove(&log);
    EXPECT_EQ(menu.Manager->CurrentMenuUIState(), S::CHOOSE_SCENE_SCREEN);
    EXPECT_EQ(events.Count(Kind::OUT_DONE, S::MAIN_MENU_SCREEN), 1);
    EXPECT_EQ(events.Count(Kind::IN_DONE, S::CHOOSE_SCENE_SCREEN), 1);
    // Only the old screen has an entry here: only its fade-out runs and raises.
    menu.Manager->ChangeMenuUIState(S::SETTING_MENU_SCREEN);
    Frames(10, 0.05f);
    EXPECT_EQ(events.Count(Kind::OUT_DONE, S::CHOOSE_SCENE_SCREEN), 1);
    EXPECT_EQ(events.Count(Kind::IN_DONE, S::SETTING_MENU_SCREEN), 0);
}

TEST_F(MenuUIManagerTest, ReplacedFadeRaisesItsEventOnce) {
    // Two listeners hold a screen for the same state: the second fade replaces the first.
    MenuHarness menu({S::MAIN_MENU_SCREEN});
    MenuHarness second({S::MAIN_MENU_SCREEN});
    MenuEventRecorder events;
    // Both harnesses react to this one change, as the alpha of the second screen shows below, yet
    // a single done-event is expected.
    menu.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Frames(20, 0.05f);
    EXPECT_EQ(events.Count(Kind::IN_DONE, S::MAIN_MENU_SCREEN), 1);
    EXPECT_FLOAT_EQ(second.Screens[S::MAIN_MENU_SCREEN].Group->Alpha(), 1.0f);
}

// Back navigation: the path walked (screenless, so no fades), then where one back press leads.
struct BackCase {
    const char* name;
    std::vector<S> path;
    S expected;
};

TEST_F(MenuUIManagerTest, BackNavigationTable) {
    // The pause rows share a current state but differ in history. In "lesson panel the oldest of
    // four" five states are entered, so LOADING_SCENE_SCREEN drops out and the four kept begin
    // with the lesson panel: back returns to it, though settings came just before. In "panel out
    // of reach" the panel is only the second of the four, after LOADING_SCENE_SCREEN, and back
    // resumes the flight.
    const BackCase cases[] = {
        {"settings from main menu", {S::MAIN_MENU_SCREEN, S::SETTING_MENU_SCREEN}, S::MAIN_MENU_SCREEN},
        {"settings from pause menu",
         {S::MAIN_MENU_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN, S::IN_GAME_MENU_SCREEN,
          S::SETTING_MENU_SCREEN},
         S::IN_GAME_MENU_SCREEN},
        {"map choice", {S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN}, S::MAIN_MENU_SCREEN},
        {"track choice",
         {S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN, S::CHOOSE_TRACK_SCREEN},
         S::CHOOSE_SCENE_SCREEN},
        {"calibration", {S::MAIN_MENU_SCREEN, S::JOYSTICK_CALIBRATION_SCREEN}, S::MAIN_MENU_SCREEN},
        {"flying pauses",
         {S::MAIN_MENU_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN},
         S::IN_GAME_MENU_SCREEN},
        {"lesson panel pauses",
         {S::LOADING_SCENE_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN},
         S::IN_GAME_MENU_SCREEN},
        {"pause resumes the flight",
         {S::CHOOSE_TRACK_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN, S::IN_GAME_MENU_SCREEN},
         S::IN_GAME_SCREEN},
        {"pause right after the lesson panel",
         {S::LOADING_SCENE_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN, S::IN_GAME_MENU_SCREEN},
         S::TRAINING_IN_GAME_MENU_SCREEN},
        {"lesson panel the oldest of four",
         {S::LOADING_SCENE_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN, S::IN_GAME_MENU_SCREEN,
          S::SETTING_MENU_SCREEN, S::IN_GAME_MENU_SCREEN},
         S::TRAINING_IN_GAME_MENU_SCREEN},
        {"lesson flight paused, panel out of reach",
         {S::LOADING_SCENE_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN, S::IN_GAME_SCREEN,
          S::IN_GAME_MENU_SCREEN},
         S::IN_GAME_SCREEN},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHarness menu({});
        for (S s : c.path) menu.Manager->ChangeMenuUIState(s);
        menu.Manager->GoBack();
        EXPECT_EQ(menu.Manager->CurrentMenuUIState(), c.expected);
        // No frame runs between rows, so the manager is removed at once and the next row's harness
        // begins with a new one and an empty history.
        DestroyImmediate(menu.Manager->GetGameObject());
    }
}

TEST_F(MenuUIManagerTest, BackDoesNothingWhereTheTableSaysNone) {
    struct NoMove {
        std::vector<S> path;
        // Null means that back must leave no log line at all.
        const char* warning;
    };
    const NoMove cases[] = {
        {{}, "Can't navigate UI whilst in splash screen!"},
        {{S::MAIN_MENU_SCREEN, S::LOADING_SCENE_SCREEN}, "Can't navigate UI whilst in loading screen."},
        {{S::MAIN_MENU_SCREEN}, nullptr},
        {{S::MAIN_MENU_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN, S::UNLOADING_SCENE_SCREEN},
         nullptr},
        {{S::MAIN_MENU_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN, S::RESTART_SCENE_SCREEN}, nullptr},
    };
    for (const NoMove& c : cases) {
        MenuHarness menu({});
        for (S s : c.path) menu.Manager->ChangeMenuUIState(s);
        const S before = menu.Manager->CurrentMenuUIState();
        SCOPED_TRACE(MenuUIStateName(before));
        // Created after the path is walked, so that it holds only what GoBack logs.
        LogCapture log;
        menu.Manager->GoBack();
        EXPECT_EQ(menu.Manager->CurrentMenuUIState(), before);
        if (c.warning) {
            ASSERT_EQ(log.Lines.size(), 1u);
            EXPECT_EQ(log.Lines[0].Text, c.warning);
            EXPECT_EQ(log.Lines[0].Level, LogLevel::WARNING);
        } else {
            EXPECT_TRUE(log.Lines.empty());
        }
        DestroyImmediate(menu.Manager->GetGameObject());
    }
}

TEST_F(MenuUIManagerTest, BackKeyGoesBackOncePerPress) {
    MenuHarness menu({});
    menu.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    menu.Manager->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    menu.Manager->ChangeMenuUIState(S::CHOOSE_TRACK_SCREEN);
    // A repeat per frame would show up here: the second of the three frames would already move on
    // to MAIN_MENU_SCREEN.
    Input::System().SimulateKey(KeyCode::ESCAPE, true);
    Frames(3);
    EXPECT_EQ(menu.Manager->CurrentMenuUIState(), S::CHOOSE_SCENE_SCREEN);  // held, not pressed again
    // A frame passes between release and press, so the key is seen up before it goes down again.
    Input::System().SimulateKey(KeyCode::ESCAPE, false);
    Frames(1);
    Input::System().SimulateKey(KeyCode::ESCAPE, true);
    Frames(1);
    EXPECT_EQ(menu.Manager->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
}

}  // namespace
