/*
 * Checks when the pointer shows as menu states change, message windows open and close, and the
 * application loses and regains focus. The fixture sets up a menu manager, a window rig and a
 * cursor manager; the tests drive the first two and read the outcome only through
 * Input::PointerVisible(). Flying hides the pointer unless a window is open, but opening a window
 * alone re-evaluates nothing, so the tests follow it with a focus or state change.
 */
#include <gtest/gtest.h>

#include "content/WidgetContent.h"
#include "core/CursorManager.h"
#include "core/MenuUIManager.h"
#include "engine/input/Input.h"
#include "support/UIFixture.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;
constexpr float DT = 0.1f;
constexpr int DELAY_FRAMES = 3;

class CursorManagerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
        windows = WidgetContent::CreateMessageWindowRig();
        GameObject::Create("CursorManager")->AddComponent<CursorManager>();
        Frames(1, DT);
    }
    void OpenWindow() {
        windows->Show(MessageWindowParams::Warning("Cursor test").Build());
        // Three frames of 0.1 s give the window 0.3 s to open. A failed ASSERT here ends only this
        // helper, not the test that called it.
        Frames(DELAY_FRAMES, DT);
        ASSERT_TRUE(windows->IsMessageWindowOpened());
    }
    void CloseWindow() {
        windows->DefaultMessageWindow()->FirstNButton()->Click();
        Frames(DELAY_FRAMES, DT);
        ASSERT_FALSE(windows->IsMessageWindowOpened());
    }

    MenuUIManager* menu = nullptr;
    MessageWindowManager* windows = nullptr;
};

TEST_F(CursorManagerTest, PointerIsHiddenOnlyWhileFlyingWithoutAWindow) {
    // IN_GAME_SCREEN is entered twice, once from loading and once from the pause menu, so hiding
    // is checked on both ways in.
    for (S state : {S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN, S::LOADING_SCENE_SCREEN, S::IN_GAME_SCREEN,
                    S::IN_GAME_MENU_SCREEN, S::SETTING_MENU_SCREEN, S::IN_GAME_MENU_SCREEN, S::IN_GAME_SCREEN,
                    S::RESTART_SCENE_SCREEN}) {
        menu->ChangeMenuUIState(state);
        EXPECT_EQ(Input::PointerVisible(), state != S::IN_GAME_SCREEN) << static_cast<int>(state);
    }
}

TEST_F(CursorManagerTest, WindowsInFlightShowThePointerOnlyAtTheNextCheck) {
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    menu->ChangeMenuUIState(S::IN_GAME_SCREEN);
    ASSERT_FALSE(Input::PointerVisible());

    OpenWindow();
    EXPECT_FALSE(Input::PointerVisible()) << "opening a window does not show the pointer by itself";
    // The state stays IN_GAME_SCREEN across these two calls, so only the focus change can bring
    // the pointer back.
    engine().NotifyFocus(false);
    engine().NotifyFocus(true);
    EXPECT_TRUE(Input::PointerVisible()) << "a focus change re-applies the rule, which sees the window";
    CloseWindow();
    EXPECT_FALSE(Input::PointerVisible());

    // Entering the flight with a window open shows the pointer; the window closing in the menu keeps it.
    menu->ChangeMenuUIState(S::IN_GAME_MENU_SCREEN);
    OpenWindow();
    menu->ChangeMenuUIState(S::IN_GAME_SCREEN);
    EXPECT_TRUE(Input::PointerVisible());
    menu->ChangeMenuUIState(S::IN_GAME_MENU_SCREEN);
    CloseWindow();
    EXPECT_TRUE(Input::PointerVisible());
}

}  // namespace
}  // namespace nimbrel::testing
