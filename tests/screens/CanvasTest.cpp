/*
 * Checks how menu state changes drive the screen fades and the shared background, and which canvas
 * layout stays active. State changes go through the menu harness's manager, and the fades then
 * advance only as frames are run, so each expectation depends on the number and length of the
 * frames before it. The background tests also load a small registered map, because the see-through
 * effect depends on a game scene being active. The layout test needs no frames, as the switch is
 * done on waking.
 */
#include <gtest/gtest.h>

#include "core/SceneLoadManager.h"
#include "screens/CanvasBackground.h"
#include "screens/CanvasPlatformSwitcher.h"
#include "screens/SettingMenuView.h"
#include "support/EngineFixture.h"
#include "support/MenuHarness.h"

using namespace nimbrel;
using namespace nimbrel::testing;
using Kind = MenuEventRecord::Kind;
using S = MenuUIState;

namespace {

using CanvasListenerTest = EngineTest;

// Which fades a change starts depends only on which of its two states have a screen.
TEST_F(CanvasListenerTest, FadesOnlyTheScreensTheTableHolds) {
    struct Case {
        const char* name;
        std::vector<S> screens;
        bool fadeOut, fadeIn;
    };
    // The last case still holds a screen, but for a third state, so it tests a missing match and
    // not an empty table.
    const Case cases[] = {
        {"both", {S::MAIN_MENU_SCREEN, S::CHOOSE_SCENE_SCREEN}, true, true},
        {"old only", {S::MAIN_MENU_SCREEN}, true, false},
        {"new only", {S::CHOOSE_SCENE_SCREEN}, false, true},
        {"neither", {S::SETTING_MENU_SCREEN}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuHarness menu(c.screens);
        // Brings the menu to its old state and lets that fade finish within 1 s. The recorder is
        // made only afterwards, so it counts events of the second change alone.
        menu.Manager->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
        Frames(20, 0.05f);
        MenuEventRecorder events;
        menu.Manager->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
        // Read before any frame runs: the transition must be marked as soon as the change is
        // requested, and not at all when there is nothing to fade.
        EXPECT_EQ(menu.Manager->IsTransitionInProgress(), c.fadeOut || c.fadeIn);
        Frames(20, 0.05f);
        EXPECT_EQ(events.Count(Kind::OUT_DONE, S::MAIN_MENU_SCREEN), c.fadeOut ? 1 : 0);
        EXPECT_EQ(events.Count(Kind::IN_DONE, S::CHOOSE_SCENE_SCREEN), c.fadeIn ? 1 : 0);
        // Both objects go at once, since the next case builds its own harness without a frame in
        // between.
        DestroyImmediate(menu.Manager->GetGameObject());
        DestroyImmediate(menu.Listener->GetGameObject());
    }
}

// The harness has no screens here, so state changes reach the background without any screen fading
// alongside it.
class CanvasBackgroundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene("MapA", [](Scene&) { GameObject::Create("ground"); });
        _menu = std::make_unique<MenuHarness>(std::vector<S>{});
        Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        Maps maps;
        maps.Data = {{"MapA", nullptr, false}};
        Loader->SetMaps(maps);
        // Lasts to the end of SetUp, so the background wakes with its elements group already
        // assigned.
        ConstructionScope scope;
        GameObject* background = GameObject::CreateWith<RectTransform>("Background");
        Group = background->AddComponent<CanvasGroup>();
        GameObject* elements = GameObject::CreateWith<RectTransform>("Elements", background->GetTransform());
        Elements = elements->AddComponent<CanvasGroup>();
        Background = background->AddComponent<CanvasBackground>();
        Background->SetCanvasGroupElements(Elements);
    }
    void Change(S state) { _menu->Manager->ChangeMenuUIState(state); }
    // Frames of 0.1 s: a background fade of 0.5 s ends in its sixth frame.
    void Tenths(int n) { Frames(n, 0.1f); }

    SceneLoadManager* Loader = nullptr;
    CanvasGroup* Group = nullptr;
    CanvasGroup* Elements = nullptr;
    CanvasBackground* Background = nullptr;

private:
    std::unique_ptr<MenuHarness> _menu;
};

TEST_F(CanvasBackgroundTest, StartsInvisibleAndFadesOutForFlightsAndInElsewhere) {
    Tenths(1);
    EXPECT_EQ(Group->Alpha(), CanvasBackground::INITIAL_ALPHA);
    EXPECT_EQ(Elements->Alpha(), CanvasBackground::INITIAL_ALPHA);

    Change(S::MAIN_MENU_SCREEN);
    Tenths(5);
    EXPECT_NEAR(Group->Alpha(), 1.0f, 1e-5f);
    EXPECT_EQ(Elements->Alpha(), 0.0f);  // shown only when the fade has ended
    Tenths(1);
    EXPECT_EQ(Elements->Alpha(), 1.0f);
    EXPECT_FALSE(Background->IsFading());

    for (S flying : {S::IN_GAME_SCREEN, S::TRAINING_IN_GAME_MENU_SCREEN}) {
        SCOPED_TRACE(MenuUIStateName(flying));
        // The loading state brings the background to full opacity first, so both flights start
        // their fade-out from 1.
        Change(S::LOADING_SCENE_SCREEN);
        Tenths(6);
        Change(flying);
        EXPECT_EQ(Elements->Alpha(), 0.0f);  // gone at once
        // Each frame covers 0.1 of 0.5 s, a fifth of the way from 1 to 0.
        const float expected[] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
        for (float alpha : expected) {
            Tenths(1);
            EXPECT_NEAR(Group->Alpha(), alpha, 1e-5f);
        }
        // Opacity reaches 0 in the fifth frame, but the fade counts as running until the sixth.
        Tenths(1);
        EXPECT_FALSE(Background->IsFading());
        Change(S::IN_GAME_MENU_SCREEN);
        Tenths(6);
        EXPECT_NEAR(Group->Alpha(), 1.0f, 1e-5f);
        EXPECT_EQ(Elements->Alpha(), 1.0f);
    }
}

// Two frames of fading out leave 1 - 2 * 0.2 = 0.6. The new fade takes that as its start and
// spreads the remaining 0.4 over a full 0.5 s, so it moves 0.08 a frame and does not jump.
TEST_F(CanvasBackgroundTest, ANewFadeStartsFromTheOpacityReached) {
    Change(S::MAIN_MENU_SCREEN);
    Tenths(6);
    Change(S::IN_GAME_SCREEN);
    Tenths(2);
    ASSERT_NEAR(Group->Alpha(), 0.6f, 1e-5f);
    Background->StartCoroutineAlpha(1.0f);
    Tenths(1);
    EXPECT_NEAR(Group->Alpha(), 0.68f, 1e-5f);  // 0.6 + 0.4 * 0.2
    Tenths(5);
    EXPECT_NEAR(Group->Alpha(), 1.0f, 1e-5f);
}

TEST_F(CanvasBackgroundTest, SeeThroughOnlyDuringAFlight) {
    Change(S::MAIN_MENU_SCREEN);
    Tenths(6);
    SettingMenuView::OnSeeThroughElementHover.Invoke();
    EXPECT_FALSE(Background->IsFading());
    // Long enough for a whole fade, so one that started late would show as well.
    Tenths(6);
    EXPECT_NEAR(Group->Alpha(), 1.0f, 1e-5f);

    Loader->LoadScene("MapA", LoadSceneMode::ADDITIVE);
    Tenths(2);
    // The hover above was ignored for want of a game scene, so this must hold for the next one to
    // mean anything.
    ASSERT_TRUE(Loader->IsGameSceneActive());
    SettingMenuView::OnSeeThroughElementHover.Invoke();
    Tenths(6);
    EXPECT_NEAR(Group->Alpha(), 0.1f, 1e-5f);
    EXPECT_EQ(Elements->Alpha(), 1.0f);  // only a fade to nothing hides them
    SettingMenuView::OnSeeThroughElementUnhover.Invoke();
    Tenths(6);
    EXPECT_NEAR(Group->Alpha(), 1.0f, 1e-5f);
}

using CanvasPlatformSwitcherTest = EngineTest;

TEST_F(CanvasPlatformSwitcherTest, KeepsThePhoneLayout) {
    GameObject* pc = nullptr;
    GameObject* mobile = nullptr;
    {
        ConstructionScope scope;  // as in a scene: the layouts exist before the switcher wakes
        GameObject* root = GameObject::Create("Screens");
        pc = GameObject::Create("Canvas PC", root->GetTransform());
        mobile = GameObject::Create("Canvas Mobile", root->GetTransform());
        mobile->SetActive(false);
        root->AddComponent<CanvasPlatformSwitcher>()->SetLayouts(pc, mobile);
    }
    // Both layouts began in the opposite state, so each check proves a switch. No frame has run
    // since the scope closed.
    EXPECT_FALSE(pc->ActiveSelf());
    EXPECT_TRUE(mobile->ActiveSelf());
}

}  // namespace
