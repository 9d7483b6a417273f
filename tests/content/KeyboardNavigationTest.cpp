// The menus by keyboard: every screen walked with the arrows from its default focus, message windows taking
// and giving back the focus, the pointer moving it, and hidden list entries never focused or pressed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/MenuSceneTest.h"
#include "controls/CalibrationPilot.h"
#include "core/Maps.h"
#include "core/NimbrelPaths.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/UINavigationController.h"
#include "widgets/MessageWindowParams.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel::testing {
namespace {

using KeyboardNavigationTest = MenuSceneTest;

UINavigationController* Navigation() {
    return UINavigationController::Instance();
}

// Climbs from the node itself to the root and compares names, which works because each screen's
// object is named like its menu state.
bool Within(NimbrelNavigationElement* node, const std::string& screen) {
    for (Transform* t = node->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject()->Name() == screen) return true;
    return false;
}

// Does what a click on a map tile would lead to. The fake track manager gets the map before the
// event is raised, so a listener that asks it for the chosen map finds the new one. The scene must
// be in the loader's list, as the entry found is dereferenced at once.
void ChooseMap(MenuUIManager* menu, const char* scene, FakeTrackManager& tracks) {
    const Map& map = *SceneLoadManager::Instance()->Maps().Find(scene);
    tracks.Chosen = map;
    ChooseMapButtonListener::OnMapChosen.Invoke(map);
    (void)menu;
}

// For each screen the focus is driven 25 presses in each of the four directions, and after every
// press it must sit on an active widget of that same screen. The distinct widgets are collected to
// show that the walk really got around, and the opposite keys must lead back to the start.
TEST_F(KeyboardNavigationTest, EveryScreenWalkedFromItsDefaultNeverLandsOnAHiddenWidget) {
    struct Case {
        S state;
        const char* defaultName;      // "" for a screen without keyboard use
        size_t nodesReached;          // distinct nodes the walk reaches, at least
        bool startsAtBottom = false;  // walked up first, then back down
    };
    const Case cases[] = {
        {S::MAIN_MENU_SCREEN, "Quick Fly Button", 6},
        {S::SETTING_MENU_SCREEN, "Tabs", 7},
        {S::CHOOSE_SCENE_SCREEN, "", 3},
        {S::CHOOSE_TRACK_SCREEN, "", 2},
        {S::JOYSTICK_CALIBRATION_SCREEN, "Start Calibration Button", 8, true},
        {S::IN_GAME_MENU_SCREEN, "Resume Button", 5},
        {S::TRAINING_IN_GAME_MENU_SCREEN, "Proceed", 1},
        {S::LOADING_SCENE_SCREEN, "", 0},
    };
    const KeyCode walk[] = {KeyCode::DOWN_ARROW, KeyCode::RIGHT_ARROW};
    const KeyCode back[] = {KeyCode::UP_ARROW, KeyCode::LEFT_ARROW};
    for (const Case& c : cases) {
        const std::string screen = MenuUIStateName(c.state);
        SCOPED_TRACE(screen);
        // The track list belongs to a map, so one has to be chosen before the screen is entered.
        if (c.state == S::CHOOSE_TRACK_SCREEN) ChooseMap(menu, SceneNames::STADIUM, tracks);
        // The map tiles are built one per frame after the scene loads.
        Frames(30);
        GoTo(c.state);
        Frames(2);
        NimbrelNavigationElement* start = Navigation()->Current();
        // A screen that expects no nodes must have no focus, and an arrow key must not create one.
        if (c.nodesReached == 0) {
            EXPECT_EQ(start, nullptr);
            Key(KeyCode::DOWN_ARROW);
            EXPECT_EQ(Navigation()->Current(), nullptr);
            continue;
        }
        ASSERT_NE(start, nullptr);
        // A case without a default name skips only this comparison; the focus itself is still
        // required above.
        if (*c.defaultName) {
            EXPECT_EQ(start->GetGameObject()->Name(), c.defaultName);
        }
        // A set, so walking over a widget again does not count twice. The start counts as reached,
        // which is enough for the training menu with its single node.
        std::set<NimbrelNavigationElement*> reached{start};
        for (int pass = 0; pass < 2; ++pass) {
            // Normally pass 0 uses the walk keys and pass 1 the back keys. With startsAtBottom the
            // comparison flips: in pass 0 it is true != true, so the up and left keys come first
            // and the walk returns down and right.
            for (KeyCode key : (pass == 0) != c.startsAtBottom ? walk : back) {
                // Far more presses than the largest count in the table, 8, so the walk also shows
                // that pressing on and on never loses the focus.
                for (int i = 0; i < 25; ++i) {
                    Key(key);
                    NimbrelNavigationElement* node = Navigation()->Current();
                    ASSERT_NE(node, nullptr);
                    EXPECT_TRUE(node->GetGameObject()->ActiveInHierarchy()) << node->GetGameObject()->Name();
                    EXPECT_TRUE(Within(node, screen)) << node->GetGameObject()->Name();
                    reached.insert(node);
                }
            }
        }
        EXPECT_GE(reached.size(), c.nodesReached);
        // Back to where it started: the links lead both ways.
        EXPECT_EQ(Navigation()->Current(), start);
    }
}

TEST_F(KeyboardNavigationTest, MainMenuRemembersTheButtonItWasLeftBy) {
    GoTo(S::MAIN_MENU_SCREEN);
    Key(KeyCode::DOWN_ARROW);
    Key(KeyCode::DOWN_ARROW);
    Key(KeyCode::DOWN_ARROW);
    // The name check below pins the position: three presses down from the default. The pointer is
    // kept to compare the very same widget after the return.
    NimbrelUIBase* settingsButton = Focused();
    ASSERT_NE(settingsButton, nullptr);
    EXPECT_EQ(settingsButton->GetGameObject()->Name(), "Settings Button");
    // Left by a state change, without pressing the button. The focus on return must come from
    // memory, because the default would be the Quick Fly Button.
    GoTo(S::CHOOSE_SCENE_SCREEN);
    GoTo(S::MAIN_MENU_SCREEN);
    EXPECT_EQ(Focused(), settingsButton);
}

TEST_F(KeyboardNavigationTest, MessageWindowTakesTheFocusAndGivesItBack) {
    GoTo(S::MAIN_MENU_SCREEN);
    // Moves off the default first, so that a window which merely reset the focus to the default
    // would fail.
    Key(KeyCode::DOWN_ARROW);
    NimbrelUIBase* fly = Focused();
    ASSERT_NE(fly, nullptr);
    windows->Show(MessageWindowParams::Warning("User Display Notification/No Controller").Build());
    // Arrows and Return act on the window's button while it is open; Return closes it.
    EXPECT_EQ(TakeWindow(), "User Display Notification/No Controller");
    EXPECT_EQ(Focused(), fly);
    // Still on the main menu: the Return that closed the window did not also press the button
    // underneath.
    EXPECT_EQ(menu->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
}

TEST_F(KeyboardNavigationTest, PointerHoverMovesTheFocus) {
    GoTo(S::MAIN_MENU_SCREEN);
    NimbrelUIBase* first = Focused();
    ASSERT_NE(first, nullptr);
    auto* exit = GameObject::Find("Exit Button")->GetComponent<NimbrelButton>();
    // Starts the hover directly on the widget, with no pointer position involved.
    exit->HoverBegin();
    EXPECT_EQ(Focused(), exit);
    // The next arrow continues from the hovered button and not from the one focused before.
    Key(KeyCode::UP_ARROW);
    EXPECT_EQ(Focused()->GetGameObject()->Name(), "Joystick Calibration Button");
}

// A list longer than its viewport scrolls with the focus by the least that shows the focused button: not at
// all while it is in view, else just until its edge meets the viewport's, down to the last and back up.
TEST_F(KeyboardNavigationTest, LongTrackListScrollsJustEnoughToShowTheFocus) {
    const std::string folder = NimbrelPaths::GetRaceGatesFolderForMap(SceneNames::QUARRY);
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(FileSystem::WriteAllText(folder + "Extra " + std::to_string(i) + ".json", "{}"));
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_SCENE_SCREEN);
    ChooseMap(menu, SceneNames::QUARRY, tracks);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    Frames(5);
    GameObject* list = GameObject::Find("Track List");
    Scrollbar* bar = list->GetComponent<ScrollRect>()->VerticalScrollbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(Navigation()->Current(), nullptr);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
    const Rect view = list->GetTransformAs<RectTransform>()->WorldRect();
    // The list's gap between buttons, on screen: shown beside the focused button so its glow is whole.
    const float gap = list->GetComponentInChildren<VerticalLayoutGroup>()->Spacing() * view.height /
                      list->GetTransformAs<RectTransform>()->Size().y;
    constexpr float TOLERANCE = 0.5f;
    int scrolls = 0;
    auto walk = [&](KeyCode key, int presses) {
        for (int i = 0; i < presses; ++i) {
            const float before = bar->Value();
            Key(key);
            const Rect focus =
                Navigation()->Current()->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect();
            SCOPED_TRACE(Navigation()->Current()->GetGameObject()->Name());
            EXPECT_GE(focus.YMin(), view.YMin() + gap - TOLERANCE);
            EXPECT_LE(focus.YMax(), view.YMax() - gap + TOLERANCE);
            if (bar->Value() == before) continue;
            ++scrolls;
            // Just until the focused edge with its gap meets the viewport's, or to the list's end for its end
            // entries.
            const bool atEnd = bar->Value() == (key == KeyCode::DOWN_ARROW ? 0.0f : 1.0f);
            const float edgeGap =
                key == KeyCode::DOWN_ARROW ? focus.YMin() - view.YMin() : view.YMax() - focus.YMax();
            EXPECT_TRUE(std::fabs(edgeGap - gap) < TOLERANCE || atEnd)
                << "scrolled further than needed: " << edgeGap;
        }
    };
    walk(KeyCode::DOWN_ARROW, 2);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f) << "the third button is in view without scrolling";
    walk(KeyCode::DOWN_ARROW, 17);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    EXPECT_GT(scrolls, 0);
    walk(KeyCode::UP_ARROW, 19);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
}

// A map without track files: the list's first pooled button is hidden, so nothing is focused and Return
// starts nothing.
TEST_F(KeyboardNavigationTest, ReturnOnAnEmptyTrackListDoesNothing) {
    const std::string folder = NimbrelPaths::GetRaceGatesFolderForMap(SceneNames::QUARRY);
    // Removed and created again, so the folder exists but holds no track.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::vector<std::string> selected;
    // The callback refers to a local vector, so it must be removed before the test returns. The
    // checks in between are EXPECTs, which do not leave the test early.
    ChooseTrackButtonListener::OnTrackSelected.Add(
        this, [&](const std::string& path) { selected.push_back(path); });
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_SCENE_SCREEN);
    ChooseMap(menu, SceneNames::QUARRY, tracks);
    GoTo(S::CHOOSE_TRACK_SCREEN);
    Frames(5);
    EXPECT_EQ(Navigation()->Current(), nullptr);
    // The second Return comes after an arrow key, in case that had moved the focus onto a hidden
    // entry.
    for (KeyCode key : {KeyCode::RETURN, KeyCode::DOWN_ARROW, KeyCode::RETURN}) Key(key);
    // Gives a selection that acts only after some frames the time to show.
    Frames(30);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(menu->CurrentMenuUIState(), S::CHOOSE_TRACK_SCREEN);
    ChooseTrackButtonListener::OnTrackSelected.Remove(this);
}

// More maps than fit: the row scrolls by one tile's share per step, so the focused tile is always in view.
TEST_F(KeyboardNavigationTest, LongMapRowScrollsSidewaysWithTheFocus) {
    Frames(30);
    auto* controller = FindObjectOfType<ChooseMapButtonController>();
    ASSERT_NE(controller, nullptr);
    std::vector<Map> maps;
    // Copied out first, so that the loop which adds the second set of tiles does not walk the
    // controller's own list meanwhile.
    for (const auto& [tile, map] : controller->MapButtonData()) maps.push_back(map);
    ASSERT_GE(maps.size(), 3u);
    for (const Map& map : maps) controller->InstantiateMapRectangle(map);
    // Called after the new tiles exist, so that they are linked for the arrow keys too.
    controller->InstantiateMapRectangleNavigationElements();
    const int count = static_cast<int>(controller->MapButtonData().size());
    GoTo(S::MAIN_MENU_SCREEN);
    GoTo(S::CHOOSE_SCENE_SCREEN);
    Frames(2);
    auto* viewport = GameObject::Find("Map Rectangles")->GetTransformAs<RectTransform>();
    Scrollbar* bar = viewport->GetComponent<ScrollRect>()->HorizontalScrollbar();
    ASSERT_NE(bar, nullptr);
    auto tileAt = [&](int index) -> NimbrelMapRectangle* {
        return controller->MapButtonData()[static_cast<size_t>(index)].first.Get();
    };
    // Compares the left edge (corner 0) and the right edge (corner 2) of the tile with those of
    // the viewport. Half a unit of slack absorbs rounding.
    auto inView = [&](int index) {
        Vector3 view[4], tile[4];
        viewport->GetWorldCorners(view);
        tileAt(index)->GetGameObject()->GetTransformAs<RectTransform>()->GetWorldCorners(tile);
        return tile[0].x >= view[0].x - 0.5f && tile[2].x <= view[2].x + 0.5f;
    };
    // Gives -1 when the focus is on none of the tiles.
    auto focusedIndex = [&] {
        for (int i = 0; i < count; ++i)
            if (Focused() == tileAt(i)) return i;
        return -1;
    };
    ASSERT_EQ(focusedIndex(), 0);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
    EXPECT_TRUE(inView(0));
    // The last tile being out of view proves that the row really is longer than the viewport.
    EXPECT_FALSE(inView(count - 1));
    // The bar's range of 0 to 1 is split over the gaps between tiles: with six tiles a step is
    // 0.2, and the third tile stands at 0.4.
    const float step = 1.0f / static_cast<float>(count - 1);
    // Runs one press past the last tile. With six tiles the press for i = 6 must leave the focus
    // on index 5 and the bar at 1.
    for (int i = 1; i <= count; ++i) {
        Key(KeyCode::RIGHT_ARROW);
        const int expected = std::min(i, count - 1);
        EXPECT_EQ(focusedIndex(), expected);
        EXPECT_NEAR(bar->Value(), static_cast<float>(expected) * step, 1e-4f);
        EXPECT_TRUE(inView(expected)) << expected;
    }
    // The focus is on count - 1 here, so the first press to the left lands on count - 2.
    for (int i = count - 2; i >= 0; --i) {
        Key(KeyCode::LEFT_ARROW);
        EXPECT_EQ(focusedIndex(), i);
        EXPECT_NEAR(bar->Value(), static_cast<float>(i) * step, 1e-4f);
        EXPECT_TRUE(inView(i)) << i;
    }
}

// The controller pulled out during the procedure, while the type choice is up and after it: the screen
// shows its channels again, and once the pilot has read the window the focus is on the start button.
TEST_F(KeyboardNavigationTest, UnpluggedCalibrationLeavesTheFocusOnTheShownStartButton) {
    // Both rounds run on the same screen objects, so the second also shows that the first left
    // them usable.
    for (const bool typeChosen : {false, true}) {
        SCOPED_TRACE(typeChosen ? "stick phase" : "type pick");
        GoTo(S::MAIN_MENU_SCREEN);
        Plug(CalibrationPilot::Scripts()[0]);
        GoTo(S::JOYSTICK_CALIBRATION_SCREEN);
        TakeWindow();
        PressFocused(view->StartButton());
        ASSERT_TRUE(joystick->IsCalibrationRunning());
        ASSERT_EQ(Focused(), view->FpvRadioTransmitterButton());
        if (typeChosen) {
            PressFocused(view->FpvRadioTransmitterButton());
            ASSERT_FALSE(Shown(view->TypePickView()));
        }
        pad.reset();
        // The loss is noticed in later frames, so the test waits for the procedure to stop by
        // itself.
        RunWhile([&] { return joystick->IsCalibrationRunning(); }, 60);
        EXPECT_NE(TakeWindow(), "");
        EXPECT_EQ(Focused(), view->StartButton());
        // The two views are swapped by their alpha, so these values tell which one the pilot sees.
        EXPECT_EQ(view->InputView()->Alpha(), 1);
        EXPECT_EQ(view->ProcessView()->Alpha(), 0);
        // The start button does nothing without a controller, and the screen stays usable.
        PressFocused(view->StartButton());
        EXPECT_FALSE(joystick->IsCalibrationRunning());
        EXPECT_EQ(view->InputView()->Alpha(), 1);
        EXPECT_EQ(Focused(), view->StartButton());
        EXPECT_EQ(menu->CurrentMenuUIState(), S::JOYSTICK_CALIBRATION_SCREEN);
        // An open window would receive the arrow keys, so one raised by that press is taken away
        // first.
        TakeWindow();
        for (KeyCode key :
             {KeyCode::DOWN_ARROW, KeyCode::RIGHT_ARROW, KeyCode::UP_ARROW, KeyCode::LEFT_ARROW}) {
            Key(key);
            ASSERT_NE(Focused(), nullptr);
            // A view hidden by alpha is still active, so being active would prove nothing here.
            // The effective value includes the parent groups, and 1 means that none of them fades
            // the focused widget.
            EXPECT_EQ(CanvasGroup::Effective(Focused()->GetGameObject()).alpha, 1.0f);
        }
    }
}

}  // namespace
}  // namespace nimbrel::testing
