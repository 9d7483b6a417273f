// The settings screen by keyboard: the tabs lead into their pages, each page walked row by row in reading
// order, Left and Right change a row's value in place, and the footer buttons are reached from a page's last
// row and left back to it, by Up or by their click (keyboard or pointer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MenuSceneTest.h"
#include "content/SettingsPageRows.h"
#include "core/SettingsManager.h"
#include "engine/ui/RectTransform.h"
#include "screens/UINavigationController.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleButton.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/NimbrelToggleLayoutGroup.h"

namespace nimbrel::testing {
namespace {

class SettingsNavigationTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        GoTo(S::MAIN_MENU_SCREEN);
        GoTo(S::SETTING_MENU_SCREEN);
        tabs = FindObjectOfType<NimbrelToggleLayoutGroup>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(Focused(), tabs);
        apply = Button("Apply Settings Button");
        revert = Button("Revert Settings Button");
        reset = Button("Revert To Factory Button");
        ASSERT_TRUE(apply && revert && reset);
        // A fresh store holds the factory values and no edits: the footer is empty.
        ASSERT_FALSE(Shown(apply->GetGameObject()) || Shown(reset->GetGameObject()));
    }
    // Footer buttons start hidden, so they are looked up on the screen rather than among the shown objects.
    NimbrelButton* Button(const char* name) const {
        Transform* t = tabs->GetTransform()->Parent()->Find(name);
        return t ? t->GetComponent<NimbrelButton>() : nullptr;
    }
    static std::string FocusedName() {
        NimbrelUIBase* widget = Focused();
        return widget ? widget->GetGameObject()->Name() : "";
    }
    // Down from the tabs into the current page, then down to the named row.
    void DownTo(const std::string& row) {
        ASSERT_EQ(Focused(), tabs);
        for (int i = 0; i < 12 && FocusedName() != row; ++i) Key(KeyCode::DOWN_ARROW);
        ASSERT_EQ(FocusedName(), row);
    }
    template <typename T>
    T* FocusedRow() {
        return Focused() ? Focused()->GetGameObject()->GetComponent<T>() : nullptr;
    }
    // A pointer click in the middle of the widget, as the pilot's mouse makes it.
    void ClickWithPointer(Component* widget) {
        Vector3 corners[4];
        widget->GetGameObject()->GetTransformAs<RectTransform>()->GetWorldCorners(corners);
        const Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Input::System().SimulateMouseMove(middle);
        Frames(2);
        Input::System().SimulateMouseButton(MouseButton::LEFT, true, middle);
        Frames(1);
        Input::System().SimulateMouseButton(MouseButton::LEFT, false, middle);
        Frames(1);
    }

    NimbrelToggleLayoutGroup* tabs = nullptr;
    NimbrelButton* apply = nullptr;
    NimbrelButton* revert = nullptr;
    NimbrelButton* reset = nullptr;
};

// Each tab's page, walked down from the tabs and back up again, pressing Right and Left on every row on the
// way up: every row is reached once in reading order (column after column), the last one leads nowhere while
// the footer is empty, and the focus is never on a hidden widget.
TEST_F(SettingsNavigationTest, EveryPageWalkedInReadingOrderFromTheTabs) {
    const std::vector<std::vector<std::string>>& pages = SETTINGS_PAGE_ROWS;
    auto expectShownFocus = [&] {
        ASSERT_NE(Focused(), nullptr);
        EXPECT_TRUE(Shown(Focused()->GetGameObject())) << FocusedName();
    };
    for (size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page);
        if (page > 0) Key(KeyCode::RIGHT_ARROW);
        // Right on the tabs switches the page and keeps the focus on the tabs.
        ASSERT_EQ(tabs->CurrentSelectIterator(), static_cast<int>(page));
        ASSERT_EQ(Focused(), tabs);
        const std::vector<std::string>& rows = pages[page];
        for (const std::string& row : rows) {
            Key(KeyCode::DOWN_ARROW);
            EXPECT_EQ(FocusedName(), row);
            expectShownFocus();
        }
        Key(KeyCode::DOWN_ARROW);
        EXPECT_EQ(FocusedName(), rows.back());
        for (size_t i = rows.size(); i-- > 0;) {
            for (KeyCode key : {KeyCode::RIGHT_ARROW, KeyCode::LEFT_ARROW}) {
                Key(key);
                EXPECT_EQ(FocusedName(), rows[i]);
                expectShownFocus();
            }
            Key(KeyCode::UP_ARROW);
            EXPECT_EQ(FocusedName(), i > 0 ? rows[i - 1] : "Tabs");
        }
        settings->RevertSettings();
        Frames(2);
    }
    // The tabs wrap both ways.
    Key(KeyCode::RIGHT_ARROW);
    EXPECT_EQ(tabs->CurrentSelectIterator(), 0);
    Key(KeyCode::LEFT_ARROW);
    EXPECT_EQ(tabs->CurrentSelectIterator(), 3);
    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(FocusedName(), "Rate Profile");
}

// Left and Right step a slider by a twentieth of its range and an option row by one option (wrapping), and
// the edit reaches the store; the focus stays on the row.
TEST_F(SettingsNavigationTest, LeftAndRightChangeTheFocusedRowInPlace) {
    DownTo("Drone Motors");
    auto* motors = FocusedRow<NimbrelSliderElement>();
    ASSERT_NE(motors, nullptr);
    const float start = motors->CurrentValueNormalized();
    ASSERT_GT(start, 0.1f);
    const struct {
        KeyCode key;
        float expected;
    } steps[] = {{KeyCode::LEFT_ARROW, start - 0.05f},
                 {KeyCode::LEFT_ARROW, start - 0.10f},
                 {KeyCode::RIGHT_ARROW, start - 0.05f}};
    for (const auto& step : steps) {
        Key(step.key);
        EXPECT_EQ(FocusedName(), "Drone Motors");
        EXPECT_NEAR(motors->CurrentValueNormalized(), step.expected, 1e-4f);
        EXPECT_NEAR(settings->UnapliedGeneralSettings().DroneMotors, -40 + 50 * step.expected, 1e-3f);
    }

    for (int i = 0; i < 5; ++i) Key(KeyCode::UP_ARROW);
    ASSERT_EQ(FocusedName(), "Camera Noise");
    auto* noise = FocusedRow<NimbrelToggleElement>();
    ASSERT_NE(noise, nullptr);
    const int count = static_cast<int>(noise->PossibleValues().size());
    ASSERT_GE(count, 2);
    const int first = noise->CurrentIndex();
    const struct {
        KeyCode key;
        int expected;
    } options[] = {{KeyCode::RIGHT_ARROW, (first + 1) % count},
                   {KeyCode::LEFT_ARROW, first},
                   {KeyCode::LEFT_ARROW, (first + count - 1) % count}};
    for (const auto& option : options) {
        Key(option.key);
        EXPECT_EQ(FocusedName(), "Camera Noise");
        EXPECT_EQ(noise->CurrentIndex(), option.expected);
        EXPECT_EQ(settings->UnapliedGeneralSettings().CameraNoise, option.expected);
    }
}

// Down from a page's last row reaches Apply while edits are pending and Revert to factory once applied
// values differ from the factory ones; Up, and Return on Apply, come back to that row. Within the footer,
// Left and Right move between Revert and Apply and Down goes nowhere.
TEST_F(SettingsNavigationTest, FooterReachedFromTheLastRowAndLeftBackToIt) {
    DownTo("Drone Motors");
    Key(KeyCode::LEFT_ARROW);
    ASSERT_TRUE(Shown(apply->GetGameObject()));
    ASSERT_FALSE(Shown(reset->GetGameObject()));

    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(Focused(), apply);
    Key(KeyCode::LEFT_ARROW);
    EXPECT_EQ(Focused(), revert);
    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(Focused(), revert);
    Key(KeyCode::UP_ARROW);
    EXPECT_EQ(FocusedName(), "Drone Motors");

    Key(KeyCode::DOWN_ARROW);
    ASSERT_EQ(Focused(), apply);
    const float edited = settings->UnapliedGeneralSettings().DroneMotors;
    Key(KeyCode::RETURN);
    EXPECT_EQ(FocusedName(), "Drone Motors");
    Frames(20);
    EXPECT_FLOAT_EQ(settings->GeneralSettings().DroneMotors, edited);
    EXPECT_FALSE(Shown(apply->GetGameObject()));
    ASSERT_TRUE(Shown(reset->GetGameObject()));
    EXPECT_EQ(FocusedName(), "Drone Motors");

    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(Focused(), reset);
    Key(KeyCode::UP_ARROW);
    EXPECT_EQ(FocusedName(), "Drone Motors");
}

// A row below that is not shown is no way down: Down goes to the footer as from a page's last row.
TEST_F(SettingsNavigationTest, DownPastAHiddenRowReachesTheFooter) {
    DownTo("Line Assistance");
    Key(KeyCode::RIGHT_ARROW);
    ASSERT_TRUE(Shown(apply->GetGameObject()));
    GameObject* motors =
        tabs->GetTransform()->Parent()->Find("General Page/Column/Drone Motors")->GetGameObject();
    motors->SetActive(false);
    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(Focused(), apply);
    Key(KeyCode::UP_ARROW);
    EXPECT_EQ(FocusedName(), "Line Assistance");
    motors->SetActive(true);
    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(FocusedName(), "Drone Motors");
}

// The pointer clicking Apply after a keyboard edit: the settings are applied and the keyboard focus is
// back on the settings default, not left on a button that is about to disappear.
TEST_F(SettingsNavigationTest, PointerClickOnApplyGivesTheFocusBack) {
    DownTo("Camera Noise");
    Key(KeyCode::RIGHT_ARROW);
    const int edited = settings->UnapliedGeneralSettings().CameraNoise;
    ASSERT_TRUE(Shown(apply->GetGameObject()));
    ClickWithPointer(apply);
    EXPECT_EQ(Focused(), tabs);
    Frames(20);
    EXPECT_EQ(settings->GeneralSettings().CameraNoise, edited);
    EXPECT_FALSE(Shown(apply->GetGameObject()));
    EXPECT_EQ(Focused(), tabs);
    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(FocusedName(), "Camera Noise");
}

// The row the footer was reached from is on a page the pointer has since switched away from: a click on
// Apply then gives the focus to the tabs instead of to a hidden row, and the keys go on working.
TEST_F(SettingsNavigationTest, FooterGivesTheFocusToTheTabsWhenItsRowIsNoLongerShown) {
    DownTo("Drone Motors");
    Key(KeyCode::LEFT_ARROW);
    Key(KeyCode::DOWN_ARROW);
    ASSERT_EQ(Focused(), apply);
    ClickWithPointer(tabs->ToggleButtons()[1].Get());
    ASSERT_EQ(tabs->CurrentSelectIterator(), 1);
    ClickWithPointer(apply);
    EXPECT_EQ(Focused(), tabs);
    Frames(20);
    EXPECT_EQ(Focused(), tabs);
    Key(KeyCode::DOWN_ARROW);
    EXPECT_EQ(FocusedName(), "Flight Mode");
}

}  // namespace
}  // namespace nimbrel::testing
