// The settings rows on their own: the slider row with its pointer slider, the option selector, the tab strip
// and the rate row, built small on a test canvas that maps one unit to one pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <type_traits>

#include "content/SettingRows.h"
#include "core/SettingsManager.h"
#include "engine/platform/PilotLocale.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/LogCapture.h"
#include "widgets/CustomSlider.h"
#include "widgets/NimbrelMRateElement.h"
#include "widgets/NimbrelMRateInput.h"
#include "widgets/NimbrelMSliderElement.h"
#include "widgets/NimbrelMToggleButton.h"
#include "widgets/NimbrelMToggleElement.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelRateElement.h"
#include "widgets/NimbrelRateInput.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleButton.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/NimbrelToggleLayoutGroup.h"
#include "widgets/WidgetFixture.h"

namespace nimbrel::testing {
namespace {

// Width of the bar in canvas units. BarX adds a share of it to a screen position, which is right
// only while one unit is one pixel: a share of 0.75 then lies 600 pixels from the bar's left end.
constexpr float BAR_WIDTH = 800;

// Fixture for a single slider row. The pointers stay null until MakeSliderRow has run, so a test
// calls it before it touches them; a second call would point them at the new row's parts.
class SettingRowsTest : public WidgetTest {
protected:
    // Builds the row and returns its element. It serves the desktop and the touch class, which
    // offer the same SetParts, SetTexts and OnSliderValueChanged. The option element sits on the
    // row's own object, and hovering it is how a test says that somebody works with the row.
    template <class Row>
    Row* MakeSliderRow() {
        // Stays open until the function returns, so the parts, the texts and the listener are all
        // in place before it closes.
        ConstructionScope scope;
        RectTransform* row = MakeRect("Slider Row", Root(), {1000, 100});
        row->GetGameObject()->AddComponent<Image>();
        option = row->GetGameObject()->AddComponent<NimbrelOptionElement>();
        bar = MakeRect("Bar", row, {BAR_WIDTH, 40});
        bar->GetGameObject()->AddComponent<Image>();
        Image* handle = MakeImage("Handle", bar, {30, 30});
        // Anchored to the middle of the bar's left edge, so the handle's anchored x counts from
        // that end and equals the share times the bar width.
        handle->GetRectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
        slider = bar->GetGameObject()->AddComponent<CustomSlider>();
        slider->SetParts(bar, handle);
        auto text = [&](const char* name) {
            return MakeRect(name, row, {100, 40})->GetGameObject()->AddComponent<Text>();
        };
        left = text("Left");
        right = text("Right");
        current = text("Current");
        auto* element = row->GetGameObject()->AddComponent<Row>();
        // The parts passed as null are ones these tests do not look at; the row has to work
        // without them.
        element->SetParts(slider, nullptr, nullptr, handle, nullptr);
        element->SetTexts(left, right, current);
        // n is the share of the bar from 0 to 1, v the value between the row's two ends: on a row
        // from 0 to 80, a share of 0.55 arrives as {0.55, 44}.
        element->OnSliderValueChanged.Add(this, [this](float n, float v) { events.push_back({n, v}); });
        return element;
    }
    // Screen x of a share of the bar.
    float BarX(float share) const { return bar->WorldRect().XMin() + share * BAR_WIDTH; }
    float BarY() const { return bar->WorldRect().Center().y; }
    // Distance of the handle from the bar's left end in canvas units. It stays the same when the
    // screen size changes, while the slider's own SlideLength follows the screen.
    float HandleX() const {
        return bar->GetTransform()
            ->Find("Handle")
            ->GetComponent<Image>()
            ->GetRectTransform()
            ->AnchoredPosition()
            .x;
    }

    NimbrelOptionElement* option = nullptr;
    RectTransform* bar = nullptr;
    CustomSlider* slider = nullptr;
    Text* left = nullptr;
    Text* right = nullptr;
    Text* current = nullptr;
    std::vector<std::pair<float, float>> events;
};

TEST_F(SettingRowsTest, SliderFillIsSilentAndKeyStepsClampAtBothEnds) {
    NimbrelSliderElement* row = MakeSliderRow<NimbrelSliderElement>();
    Frames(1);
    row->FillWithData(0, 80, 40);
    // The end labels carry one decimal and the unit, the current value neither. 40 is half-way
    // between 0 and 80, so the handle stands at 400 of 800 units.
    EXPECT_EQ(left->GetText(), "0.0dB");
    EXPECT_EQ(right->GetText(), "80.0dB");
    EXPECT_EQ(current->GetText(), "40");
    EXPECT_FLOAT_EQ(HandleX(), BAR_WIDTH / 2);
    EXPECT_TRUE(events.empty());

    // Nobody works with the row: the step is undone and nothing is reported.
    row->SimulateRightClick();
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(current->GetText(), "40");

    struct Case {
        float from;
        bool right;
        float expected;
    };
    // From here on the row counts as being worked with, so key steps are kept and reported.
    option->HoverBegin();
    // A step is 0.05 of the bar. 0.97 + 0.05 = 1.02 is cut to 1, 0.02 - 0.05 = -0.03 is cut to 0,
    // and 0.5 goes to 0.55, which is the value 44 and the handle at 440.
    for (Case c : {Case{0.97f, true, 1.0f}, Case{0.02f, false, 0.0f}, Case{0.5f, true, 0.55f}}) {
        row->FillWithData(0, 80, c.from * 80);
        // Drops the event of the previous case, so that the size check counts this step alone; the
        // fill before it adds none.
        events.clear();
        c.right ? row->SimulateRightClick() : row->SimulateLeftClick();
        ASSERT_EQ(events.size(), 1u) << c.from;
        EXPECT_FLOAT_EQ(events[0].first, c.expected);
        EXPECT_FLOAT_EQ(events[0].second, c.expected * 80);
        EXPECT_FLOAT_EQ(HandleX(), c.expected * BAR_WIDTH);
    }
}

TEST_F(SettingRowsTest, SliderFollowsThePressedPointerClampedToTheBar) {
    NimbrelSliderElement* row = MakeSliderRow<NimbrelSliderElement>();
    Frames(1);
    row->FillWithData(0, 100, 0);
    Pointer(PointerPhase::MOVE, {BarX(0.75f), BarY()});
    // The pointer is moved onto the bar before the press, at 600 pixels from its left end, which
    // is 0.75 of the 800.
    Pointer(PointerPhase::DOWN, {BarX(0.75f), BarY()});
    EXPECT_TRUE(events.empty()) << "the value is read after the frame's updates";
    Frames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].first, 0.75f);
    Frames(1);
    EXPECT_EQ(events.size(), 2u) << "every held frame reads the pointer again";

    // Dragged past both ends, the value stops at the ends.
    Pointer(PointerPhase::MOVE, {BarX(1.4f), BarY() + 200});
    Frames(1);
    // The pointer is now 200 units above or below the bar and past its right end, yet the press
    // keeps its hold: the slider stays dragged and the share of 1.4 is cut to 1.
    EXPECT_EQ(slider->CurrentState(), CustomSlider::CustomSliderStates::Dragged);
    EXPECT_FLOAT_EQ(events.back().first, 1.0f);
    EXPECT_FLOAT_EQ(row->CurrentValue(), 100);
    Pointer(PointerPhase::MOVE, {BarX(-0.5f), BarY()});
    Frames(1);
    EXPECT_FLOAT_EQ(events.back().first, 0.0f);
    EXPECT_EQ(current->GetText(), "0");

    // Let go away from the bar: the slider stays hovered until the pointer enters and leaves again.
    Pointer(PointerPhase::MOVE, {BarX(0.5f), BarY() + 300});
    Pointer(PointerPhase::UP, {BarX(0.5f), BarY() + 300});
    EXPECT_EQ(slider->CurrentState(), CustomSlider::CustomSliderStates::Hovered);
    const size_t count = events.size();
    // Once released, the slider stops reading the pointer, so these frames add no event even
    // though it still counts as hovered.
    Frames(2);
    EXPECT_EQ(events.size(), count);
}

// After a resolution change the bar is measured again on screen, a few frames later, with the handle placed
// anew; a slider that is not shown (its row hidden, or the slider itself switched off) does it once it is
// shown again.
TEST_F(SettingRowsTest, SliderRowsMeasureTheirBarAgainAfterAResolutionChange) {
    NimbrelSliderElement* row = MakeSliderRow<NimbrelSliderElement>();
    Frames(1);
    row->FillWithData(0, 100, 25);
    ASSERT_FLOAT_EQ(slider->SlideLength(), BAR_WIDTH);
    enum class Hidden { NOT, ROW, SLIDER };
    // The widths scale the canvas by 0.5, 2 and 1, so the bar should measure 400, 1600 and 800
    // pixels in turn. Starting from 800, each length differs from the one before, so a slider that
    // kept its old measure cannot pass.
    const struct {
        Hidden hidden;
        Vector2 screen;
    } cases[] = {{Hidden::NOT, {1200, 540}}, {Hidden::ROW, {4800, 2160}}, {Hidden::SLIDER, {2400, 1080}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        const float before = slider->SlideLength();
        // The canvas keeps its 2400 units across the screen's width.
        const float expected = BAR_WIDTH * c.screen.x / 2400;
        UISystem::Get().SetScreenSize(c.screen);
        // The hiding comes before the event is raised: the slider has to take note of the change
        // while it is not shown and act on it later.
        if (c.hidden == Hidden::ROW) row->GetGameObject()->SetActive(false);
        if (c.hidden == Hidden::SLIDER) slider->SetEnabled(false);
        SettingsManager::OnResolutionChanged.Invoke();
        // Six frames are enough for a visible slider. The hidden cases get six more after they are
        // shown, split into 1 and 5 to see that the first of them does not measure yet.
        Frames(6);
        if (c.hidden != Hidden::NOT) {
            EXPECT_FLOAT_EQ(slider->SlideLength(), before) << "nothing is measured while hidden";
            EXPECT_TRUE(slider->WasResolutionChanged());
            // Both are switched on whichever was off, which also leaves the row visible for the
            // next case.
            row->GetGameObject()->SetActive(true);
            slider->SetEnabled(true);
            Frames(1);
            EXPECT_FLOAT_EQ(slider->SlideLength(), before) << "the layout settles first";
            Frames(5);
        }
        EXPECT_FLOAT_EQ(slider->SlideLength(), expected);
        EXPECT_FALSE(slider->WasResolutionChanged());
        // 25 on a row from 0 to 100 is a share of 0.25, so the handle belongs at 200 canvas units
        // at each screen size.
        EXPECT_FLOAT_EQ(HandleX(), 0.25f * BAR_WIDTH) << "the handle keeps its share of the bar";
    }
    EXPECT_TRUE(events.empty()) << "a re-measure changes no value";
}

TEST_F(SettingRowsTest, TouchSliderTakesEveryChangeAndEqualEndsGiveNoNaN) {
    NimbrelMSliderElement* row = MakeSliderRow<NimbrelMSliderElement>();
    Frames(1);
    row->FillWithData(0, 10, 5);
    // No hover comes first: the touch row keeps a step that the desktop row would undo. The step
    // goes from a share of 0.5 to 0.45, which is 4.5 out of 10.
    row->SimulateLeftClick();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].second, 4.5f);

    LogCapture log;
    // With both ends at 3 the share would be 0 / 0, which is NaN in floating point. The row logs
    // the equal ends and must still give a usable share and report the value 3 for a step.
    row->FillWithData(3, 3, 3);
    row->SimulateRightClick();
    EXPECT_FALSE(std::isnan(slider->Value()));
    EXPECT_FLOAT_EQ(events.back().second, 3);
    EXPECT_TRUE(log.Contains("both ends"));
}

// A pilot whose numbers are written with a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    // Differs from the decimal point, so a mix-up of the two would show. The grouping is left at
    // the standard default, which is none, so formatted numbers contain no '.' at all.
    char do_thousands_sep() const override { return '.'; }
};

TEST_F(SettingRowsTest, SliderRowShowsThePilotsDecimalSeparator) {
    // The locale takes ownership of the facet and deletes it with its last copy, so nothing here
    // has to free it. It is set before the row is built and filled.
    PilotLocale::Set(std::locale(std::locale::classic(), new CommaDecimal));
    NimbrelSliderElement* row = MakeSliderRow<NimbrelSliderElement>();
    // With this format the labels lose their unit and the current value gets two decimals, while
    // the two ends keep one.
    row->SetFormat("", "F2");
    Frames(1);
    row->FillWithData(0, 3, 1.2f);
    EXPECT_EQ(left->GetText(), "0,0");
    EXPECT_EQ(right->GetText(), "3,0");
    EXPECT_EQ(current->GetText(), "1,20");
    option->HoverBegin();
    row->SimulateRightClick();
    // 1.2 on a row from 0 to 3 is a share of 0.4; the step makes it 0.45, which is 1.35. The
    // separator changes the text alone, as the event carries the plain number.
    EXPECT_EQ(current->GetText(), "1,35");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].second, 1.35f);
}

// Fixture for the option selector, the tab strip and the rate row. The label is set by
// MakeSelector and stays null in tests that build something else; shown collects the selector
// events in order.
class OptionRowsTest : public WidgetTest {
protected:
    // Builds a selector whose listener is in place before the first fill, because a fill is
    // reported as well and tests count on seeing it.
    NimbrelToggleElement* MakeSelector() {
        ConstructionScope scope;
        RectTransform* row = MakeRect("Option Row", Root(), {1000, 80});
        row->GetGameObject()->AddComponent<Image>();
        row->GetGameObject()->AddComponent<NimbrelOptionElement>();
        label = MakeRect("Label", row, {300, 60})->GetGameObject()->AddComponent<Text>();
        Image* l = MakeImage("Left Arrow", row, {30, 30}, {-300, 0});
        Image* r = MakeImage("Right Arrow", row, {30, 30}, {300, 0});
        auto* selector = row->GetGameObject()->AddComponent<NimbrelToggleElement>();
        selector->SetParts(label, l, r);
        selector->SetAudioClipClick(clickClip);
        // The string is the option as it was passed to the fill, not the translated text on the
        // label: \"Setting Option/High\" arrives here while the label reads \"High\".
        selector->OnValueChanged.Add(this, [this](int i, const std::string& s) { shown.push_back({i, s}); });
        return selector;
    }
    // A rate row of three inputs; a framed one has the images and the option frame the settings screen gives
    // it.
    NimbrelRateElement* MakeRateRow(std::vector<InputField*>& fields, bool framed) {
        ConstructionScope scope;
        RectTransform* rect = MakeRect("Rate Row", Root(), {1200, 100});
        if (framed) {
            rect->GetGameObject()->AddComponent<Image>();
            rect->GetGameObject()->AddComponent<NimbrelOptionElement>();
        }
        std::vector<NimbrelRateInput*> inputs;
        // The inputs stand at -300, 0 and 300 and are 200 wide, so they do not overlap. Fields are
        // added to the caller's vector in the same order, so index 0 is the RC rate and index 1
        // the super rate.
        for (int i = 0; i < 3; ++i) {
            RectTransform* f =
                MakeRect("Input " + std::to_string(i), rect, {200, 60}, {-300.0f + 300 * i, 0});
            if (framed) f->GetGameObject()->AddComponent<Image>();
            Text* text = MakeRect("Text", f, {200, 60})->GetGameObject()->AddComponent<Text>();
            auto* field = f->GetGameObject()->AddComponent<InputField>();
            field->SetTextComponent(text);
            auto* input = f->GetGameObject()->AddComponent<NimbrelRateInput>();
            input->SetParts(field, nullptr);
            inputs.push_back(input);
            fields.push_back(field);
        }
        auto* row = rect->GetGameObject()->AddComponent<NimbrelRateElement>();
        // The first three lists are left empty, so the row has to work with its inputs alone.
        row->SetParts({}, {}, {}, inputs);
        return row;
    }
    Text* label = nullptr;
    std::vector<std::pair<int, std::string>> shown;
};

TEST_F(OptionRowsTest, SelectorClampsOnFillWrapsOnStepsAndTranslatesTerms) {
    NimbrelToggleElement* selector = MakeSelector();
    Frames(1);
    const std::vector<std::string> options{"Setting Option/Low", "Axis 3", "Setting Option/High"};
    struct Case {
        std::function<void()> act;
        int index;
    };
    // The cases build on one another, so their order matters. Of three options, index 7 is cut to
    // 2 and -3 to 0; a step left from 0 wraps to 2, a step right from 2 wraps to 0, and one more
    // gives 1.
    const std::vector<Case> cases = {
        {[&] { selector->FillWithData(7, options); }, 2}, {[&] { selector->FillWithData(-3, options); }, 0},
        {[&] { selector->SimulateLeftClick(); }, 2},      {[&] { selector->SimulateRightClick(); }, 0},
        {[&] { selector->SimulateRightClick(); }, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        shown.clear();
        cases[i].act();
        ASSERT_EQ(shown.size(), 1u) << i;
        EXPECT_EQ(shown[0].first, cases[i].index) << i;
        EXPECT_EQ(shown[0].second, options[static_cast<size_t>(cases[i].index)]) << i;
    }
    // An option that is not a term is shown as it stands.
    EXPECT_EQ(label->GetText(), "Axis 3");
    EXPECT_GE(Playing(clickClip), 1) << "a step plays the click";
    selector->SimulateRightClick();
    EXPECT_EQ(label->GetText(), "High");
    ASSERT_TRUE(Localization::SetLanguageFromTerm("German"));
    // Neither a fill nor a frame comes between: the label follows the language change by itself.
    EXPECT_EQ(label->GetText(), "Hoch");
}

// The shipped row: its arrows are no pointer targets of their own, so the row works out which side was hit.
TEST_F(OptionRowsTest, AClickOrTapStepsTowardTheArrowOrSideItHit) {
    NimbrelToggleElement* selector = nullptr;
    {
        ConstructionScope scope;
        float y = 50;
        selector = SettingRows::CreateOptionRow("Row", Root(), "Setting Menu/Language", 1500, y);
    }
    Frames(1);
    // Centre of a named child on screen. The names have to match those CreateOptionRow gives its
    // children.
    auto centre = [&](const char* child) {
        return selector->GetTransform()
            ->Find(child)
            ->GetGameObject()
            ->GetTransformAs<RectTransform>()
            ->WorldRect()
            .Center();
    };
    const Vector2 leftArrow = centre("arrow_left");
    const Vector2 rightArrow = centre("arrow_right");
    const Vector2 option = centre("Option");
    constexpr int TOUCH = 0;
    constexpr int MOUSE = PointerEvent::MOUSE_ID;
    struct Case {
        const char* name;
        Vector2 at;
        int pointer;
        PointerButton button;
        int expected;  // from index 1 of three options
    };
    // From index 1 of three, a step left gives 0 and a step right gives 2, so the two directions
    // cannot be confused through wrapping. The last case shows that the right mouse button steps
    // forward wherever it hits, even on the left arrow.
    const Case cases[] = {
        {"tap on the right arrow", rightArrow, TOUCH, PointerButton::LEFT, 2},
        {"tap on the left arrow", leftArrow, TOUCH, PointerButton::LEFT, 0},
        {"click on the right arrow", rightArrow, MOUSE, PointerButton::LEFT, 2},
        {"click on the left arrow", leftArrow, MOUSE, PointerButton::LEFT, 0},
        {"click right of the option's middle", option + Vector2{40, 0}, MOUSE, PointerButton::LEFT, 2},
        {"tap left of the option's middle", option - Vector2{40, 0}, TOUCH, PointerButton::LEFT, 0},
        {"right click on the left arrow", leftArrow, MOUSE, PointerButton::RIGHT, 2},
    };
    for (const Case& c : cases) {
        selector->FillWithData(1, {"Setting Option/Low", "Setting Option/Medium", "Setting Option/High"});
        shown.clear();
        // Added after the fill and removed before the next one, since a fill raises this event
        // too; what is recorded is the step of this click or tap.
        selector->OnValueChanged.Add(this, [this](int i, const std::string& s) { shown.push_back({i, s}); });
        Pointer(PointerPhase::MOVE, c.at, c.pointer);
        Pointer(PointerPhase::DOWN, c.at, c.pointer, c.button);
        Pointer(PointerPhase::UP, c.at, c.pointer, c.button);
        selector->OnValueChanged.Remove(this);
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].first, c.expected) << c.name;
        Frames(20);
    }
}

TEST_F(OptionRowsTest, TouchSelectorShowsOneButtonPerOptionAndChoosesByTap) {
    std::vector<NimbrelMToggleButton*> buttons;
    NimbrelMToggleElement* selector = nullptr;
    {
        ConstructionScope scope;
        RectTransform* row = MakeRect("Touch Row", Root(), {1500, 100});
        // Five buttons for three options, so that two are left over for the selector to hide. They
        // are 280 wide and 300 apart, so a tap at a button's centre hits no other.
        for (int i = 0; i < 5; ++i) {
            RectTransform* b =
                MakeRect("Option " + std::to_string(i), row, {280, 90}, {-600.0f + 300 * i, 0});
            b->GetGameObject()->AddComponent<Image>();
            auto* button = b->GetGameObject()->AddComponent<NimbrelMToggleButton>();
            button->SetText(MakeRect("Text", b, {280, 90})->GetGameObject()->AddComponent<Text>());
            buttons.push_back(button);
        }
        selector = row->GetGameObject()->AddComponent<NimbrelMToggleElement>();
        selector->SetButtons(nullptr, buttons);
        selector->SetColors(Color::White(), Color::Gray());
        selector->OnValueChanged.Add(this, [this](int i, const std::string& v) { shown.push_back({i, v}); });
    }
    Frames(1);
    // Raises one event for the chosen option, although nothing has been tapped yet.
    selector->FillWithData(0, {"Setting Option/Low", "Setting Option/Medium", "1"});
    ASSERT_EQ(shown.size(), 1u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(buttons[static_cast<size_t>(i)]->GetGameObject()->ActiveSelf(), i < 3) << i;
    EXPECT_EQ(buttons[1]->Text()->GetText(), "Medium");
    EXPECT_EQ(buttons[2]->Text()->GetText(), "1");

    shown.clear();
    PointerClick(buttons[1]);
    PointerClick(buttons[1]);
    ASSERT_EQ(shown.size(), 2u) << "a tap on the chosen button announces it again";
    // The event carries the term, while the button's label shows its translation, \"Medium\".
    EXPECT_EQ(shown[0], (std::pair<int, std::string>{1, "Setting Option/Medium"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[static_cast<size_t>(i)]->Text()->GetColor(),
                  i == 1 ? Color::White() : Color::Gray());
}

TEST_F(OptionRowsTest, AnEmptyOptionListShowsNothingAndRaisesNothing) {
    NimbrelToggleElement* selector = MakeSelector();
    Frames(1);
    LogCapture log;
    // There is no valid index to clamp or wrap to when the list is empty, so the fill, both steps
    // and the update must all stay silent and leave a log line instead.
    selector->FillWithData(2, {});
    selector->SimulateLeftClick();
    selector->SimulateRightClick();
    selector->UpdateCurrentIndex();
    EXPECT_TRUE(shown.empty());
    // Both are preset to values an empty selector does not give, so the checks prove that the call
    // wrote them.
    int index = -1;
    std::string value = "x";
    selector->GetCurrentValue(index, value);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(value, "");
    EXPECT_TRUE(log.Contains("no options"));
}

TEST_F(OptionRowsTest, TabStripKeepsOneTabOnAndStepsWrapping) {
    std::vector<NimbrelToggleButton*> tabs;
    NimbrelToggleLayoutGroup* group = nullptr;
    {
        ConstructionScope scope;
        RectTransform* strip = MakeRect("Tabs", Root(), {1600, 80});
        // Tabs 380 wide and 400 apart, the first at -600. The order of the vector is the order in
        // which the strip numbers and steps them.
        for (int i = 0; i < 4; ++i) {
            RectTransform* rect =
                MakeRect("Tab " + std::to_string(i), strip, {380, 80}, {-600.0f + 400 * i, 0});
            rect->GetGameObject()->AddComponent<Image>();
            Text* text = MakeRect("Text", rect, {380, 80})->GetGameObject()->AddComponent<Text>();
            Image* bar = MakeImage("Bar", rect, {300, 6});
            auto* tab = rect->GetGameObject()->AddComponent<NimbrelToggleButton>();
            tab->SetParts(text, bar);
            tab->SetColors(Color::White(), Color::Gray());
            tab->SetAudioClips(hoverClip, clickClip);
            tabs.push_back(tab);
        }
        group = strip->GetGameObject()->AddComponent<NimbrelToggleLayoutGroup>();
        group->SetToggleButtons(tabs);
    }
    std::vector<int> changes;
    group->OnToggleChanged.Add(this, [&](int i) { changes.push_back(i); });
    Frames(1);
    // Counts the tabs that are on, to catch a change that turns a new tab on without turning the
    // old one off.
    auto onCount = [&] {
        int n = 0;
        for (auto* t : tabs) n += t->Toggled();
        return n;
    };
    // The first tab is on without a click, and the listener added before the frame has to stay
    // unused for it.
    ASSERT_TRUE(tabs[0]->Toggled());

    // The tab that is on: no bar, no sound, no event.
    tabs[0]->HoverBegin();
    tabs[0]->Click();
    tabs[0]->HoverEnd();
    EXPECT_FALSE(tabs[0]->HoverBarShown());
    EXPECT_EQ(Playing(hoverClip) + Playing(clickClip), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(tabs[0]->Text()->GetColor(), Color::White());

    group->SimulateLeftClick();
    group->SimulateRightClick();
    // The step left from tab 0 wraps to 3, the step right from 3 wraps back to 0, and each is
    // reported once.
    EXPECT_EQ(changes, (std::vector<int>{3, 0}));
    EXPECT_EQ(onCount(), 1);
    EXPECT_TRUE(tabs[0]->Toggled());
    EXPECT_EQ(group->CurrentSelectIterator(), 0);

    tabs[2]->HoverBegin();
    EXPECT_TRUE(tabs[2]->HoverBarShown());
    tabs[2]->Click();
    // The click turns the hovered tab on, and a tab that is on shows no bar, so it goes away
    // without a hover end.
    EXPECT_FALSE(tabs[2]->HoverBarShown());
    EXPECT_EQ(changes.back(), 2);
    EXPECT_EQ(onCount(), 1);
    EXPECT_EQ(tabs[0]->Text()->GetColor(), Color::Gray());
}

// The strip re-measures its labels by switching its row layout off and on over six frames, then on for good:
// once when it is created, and again after every language change.
TEST_F(OptionRowsTest, TabStripIsLaidOutAgainAtCreationAndAfterALanguageChange) {
    HorizontalLayoutGroup* layout = nullptr;
    std::vector<RectTransform*> tabRects;
    {
        ConstructionScope scope;
        RectTransform* strip = MakeRect("Tabs", Root(), {1600, 80});
        layout = strip->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->SetSpacing(20);
        // The layout neither sets nor stretches the widths, so the tabs keep their 300 units and
        // the gap between them is exactly the spacing of 20.
        layout->SetChildControlWidth(false);
        layout->SetChildForceExpandWidth(false);
        std::vector<NimbrelToggleButton*> tabs;
        for (int i = 0; i < 3; ++i) {
            RectTransform* rect = MakeRect("Tab " + std::to_string(i), strip, {300, 80});
            Text* text = MakeRect("Text", rect, {300, 80})->GetGameObject()->AddComponent<Text>();
            auto* tab = rect->GetGameObject()->AddComponent<NimbrelToggleButton>();
            tab->SetParts(text, nullptr);
            tabs.push_back(tab);
            tabRects.push_back(rect);
        }
        strip->GetGameObject()->AddComponent<NimbrelToggleLayoutGroup>()->SetToggleButtons(tabs);
    }
    // The tabs stand side by side all along, also while the layout is off.
    auto laidOut = [&](int frame) {
        for (size_t i = 1; i < tabRects.size(); ++i)
            EXPECT_FLOAT_EQ(tabRects[i]->WorldRect().XMin() - tabRects[i - 1]->WorldRect().XMax(), 20)
                << "frame " << frame << ", tab " << i;
    };
    // Follows one whole pass. It has to be called right after what triggers the pass, with no
    // frame between, because the first check expects the layout to be off already.
    auto relayout = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int frame = 0; frame < 6; ++frame) {
            // Checked before the frame runs: between frames the layout is off six times in a row,
            // and after the sixth frame it is on.
            EXPECT_FALSE(layout->Enabled()) << "pass " << frame;
            laidOut(frame);
            Frames(1);
        }
        EXPECT_TRUE(layout->Enabled());
        Frames(3);
        EXPECT_TRUE(layout->Enabled()) << "nothing runs after the last pass";
        // The 9 is the number of frames run by now, 6 + 3, and serves the failure message.
        laidOut(9);
    };
    relayout("creation");
    ASSERT_TRUE(Localization::SetLanguageFromTerm("German"));
    relayout("language change");
}

TEST_F(OptionRowsTest, ATabThatFollowsItsLabelTakesTheNewSizeAfterALanguageChange) {
    NimbrelToggleButton* tab = nullptr;
    // Hides the fixture's label of the same name; here it is the rectangle whose size the tab
    // follows.
    RectTransform* label = nullptr;
    {
        ConstructionScope scope;
        RectTransform* rect = MakeRect("Tab", Root(), {100, 80});
        label = MakeRect("Text", rect, {300, 80});
        Text* text = label->GetGameObject()->AddComponent<Text>();
        tab = rect->GetGameObject()->AddComponent<NimbrelToggleButton>();
        tab->SetParts(text, nullptr);
        tab->SetInheritTextSize(true);
    }
    auto* rect = tab->GetGameObject()->GetTransformAs<RectTransform>();
    Frames(5);
    // The tab was made 100 wide and has taken the label's 300, so following works from the start,
    // without a language change.
    EXPECT_EQ(rect->SizeDelta(), (Vector2{300, 80}));
    // Sets the size by hand, as a longer text would, so that the expected width is an exact
    // number.
    label->SetSizeDelta({420, 80});
    Frames(3);
    EXPECT_EQ(rect->SizeDelta(), (Vector2{300, 80})) << "only a language change re-measures";
    ASSERT_TRUE(Localization::SetLanguageFromTerm("German"));
    Frames(2);
    EXPECT_EQ(rect->SizeDelta(), (Vector2{420, 80}));
}

TEST_F(OptionRowsTest, RateRowStepsItsInputsAndNeverReportsBrokenNumbers) {
    std::vector<InputField*> fields;
    NimbrelRateElement* row = MakeRateRow(fields, true);
    std::vector<DroneRates> reported;
    row->OnRatesUpdated.Add(this, [&](const DroneRates& r) { reported.push_back(r); });
    Frames(1);
    // The fill writes the numbers with two decimals and raises no event, even though it changes
    // the text of the fields.
    row->FillWithData({1.2f, 0.75f, 0.1f});
    EXPECT_EQ(fields[0]->GetText(), "1.20");
    EXPECT_EQ(fields[2]->GetText(), "0.10");
    EXPECT_TRUE(reported.empty());

    // With no input chosen yet, the first step lands on index 0 instead of skipping it; after the
    // last input the steps start over.
    for (int expected : {0, 1, 2, 0}) {
        row->SimulateRightClick();
        EXPECT_EQ(row->CurrentInputIterator(), expected);
        EXPECT_TRUE(fields[static_cast<size_t>(expected)]->IsFocused());
    }

    // Changing the text counts as typing. The report carries the whole set of rates, so the 0.75
    // of the field left alone comes along unchanged.
    fields[0]->SetText("1.5");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0].RCRate, 1.5f);
    EXPECT_FLOAT_EQ(reported[0].SuperRate, 0.75f);
    // Texts a lenient number parser might accept in full or in part: special values, the wrong
    // separator, an exponent, letters and a lone sign. None may be reported, nor replace the last
    // good 1.5.
    for (const char* broken : {"nan", "inf", "1,5", "1e3", "abc", "-"}) {
        fields[0]->SetText(broken);
        EXPECT_EQ(reported.size(), 1u) << broken;
    }
    // Leaving the field shows the last good number again.
    row->DeselectCurrentInput();
    EXPECT_EQ(fields[0]->GetText(), "1.50");
    EXPECT_FLOAT_EQ(row->LastRates().RCRate, 1.5f);

    // An emptied field left behind takes the default, which counts as a change.
    row->SimulateRightClick();
    row->SimulateRightClick();
    ASSERT_TRUE(fields[1]->IsFocused());
    fields[1]->SetText("");
    row->DeselectCurrentInput();
    EXPECT_EQ(fields[1]->GetText(), "1.92");
    // One report more, not two: emptying the field raised none, and the default raised one when
    // the field was left.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(reported[1].SuperRate, 1.92f);
}

// With a decimal comma the rate row writes and reads commas; a '.' is no number there, and the default a
// field left empty takes is shown with a comma too, so it still counts.
TEST_F(OptionRowsTest, RateRowWritesAndReadsThePilotsDecimalSeparator) {
    // Set before the row is built, so the fill, the typing and the default below all go through
    // the comma.
    PilotLocale::Set(std::locale(std::locale::classic(), new CommaDecimal));
    std::vector<InputField*> fields;
    NimbrelRateElement* row = MakeRateRow(fields, false);
    std::vector<DroneRates> reported;
    row->OnRatesUpdated.Add(this, [&](const DroneRates& r) { reported.push_back(r); });
    Frames(1);
    row->FillWithData({1.2f, 0.75f, 0.1f});
    EXPECT_EQ(fields[0]->GetText(), "1,20");
    EXPECT_EQ(fields[1]->GetText(), "0,75");
    fields[0]->SetText("1,5");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0].RCRate, 1.5f);
    EXPECT_FLOAT_EQ(reported[0].SuperRate, 0.75f);
    // '.' is the thousands separator of this locale, so the text must be read neither as 1.5 nor
    // as 15. It is not reported at all.
    fields[0]->SetText("1.5");
    EXPECT_EQ(reported.size(), 1u);
    row->SimulateRightClick();
    row->SimulateRightClick();
    ASSERT_TRUE(fields[1]->IsFocused());
    fields[1]->SetText("");
    row->DeselectCurrentInput();
    EXPECT_EQ(fields[1]->GetText(), "1,92");
    ASSERT_EQ(reported.size(), 2u);
    // The default was written as \"1,92\" and has to be read back with the same separator; written
    // with a '.', it would be rejected and this report would not come.
    EXPECT_FLOAT_EQ(reported[1].SuperRate, 1.92f);
}

// The desktop and the touch number fields behave alike: every edit is reported, the underbar shows the focus,
// and a field left empty takes the default, which is reported too.
class RateFieldTest : public OptionRowsTest {
protected:
    template <class Input>
    void CheckRateField();
};

// Runs one sequence of focus, edits and leaving against either field class. The two need no common
// base for it, just the same names for their methods and events.
template <class Input>
void RateFieldTest::CheckRateField() {
    Input* input = nullptr;
    InputField* field = nullptr;
    Image* underbar = nullptr;
    {
        ConstructionScope scope;
        RectTransform* f = MakeRect("Input", Root(), {200, 60});
        f->GetGameObject()->AddComponent<Image>();
        Text* text = MakeRect("Text", f, {200, 60})->GetGameObject()->AddComponent<Text>();
        underbar = MakeImage("Underbar", f, {200, 4});
        field = f->GetGameObject()->AddComponent<InputField>();
        field->SetTextComponent(text);
        input = f->GetGameObject()->AddComponent<Input>();
        input->SetParts(field, underbar);
        // The first colour is for the focused field, the second for one without focus; the checks
        // after Select and Deselect tell them apart.
        input->SetColors(Color::Green(), Color::Red());
    }
    std::vector<std::string> changes;
    int gained = 0;
    int lost = 0;
    // Listens to the number field, not to the text field below it, so what arrives has passed
    // through the widget under test.
    input->OnInputChanged.Add(this, [&](const std::string& t) { changes.push_back(t); });
    input->OnFocusGain.Add(this, [&] { ++gained; });
    input->OnFocusLost.Add(this, [&] { ++lost; });
    Frames(1);
    input->Select();
    EXPECT_TRUE(input->IsFocused());
    EXPECT_EQ(underbar->GetColor(), Color::Green());
    field->SetText("2.5");
    field->SetText("");
    input->Deselect();
    EXPECT_FALSE(input->IsFocused());
    EXPECT_EQ(underbar->GetColor(), Color::Red());
    EXPECT_EQ(field->GetText(), "1.92");
    // Three entries: both edits, the empty one included, and the default filled in on leaving.
    // Unlike the rate row, the field passes texts on without judging them as numbers.
    EXPECT_EQ(changes, (std::vector<std::string>{"2.5", "", "1.92"}));
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(lost, 1);
    // A disabled field reports nothing.
    input->SetEnabled(false);
    // The text field itself is still enabled and takes the text; it is the number field that must
    // have stopped listening.
    field->SetText("3");
    EXPECT_EQ(changes.size(), 3u);
}

// A number field handed a new text field while it listens lets go of the one it listened to when disabled, so
// the old field's edits no longer reach it; enabled again, it hears the new one.
TEST_F(RateFieldTest, ARateFieldLetsGoOfTheTextFieldItListenedTo) {
    // Makes a text field on an object of its own, so that the two can be edited separately.
    auto makeField = [&](const char* name) {
        RectTransform* f = MakeRect(name, Root(), {200, 60});
        f->GetGameObject()->AddComponent<Image>();
        Text* text = MakeRect("Text", f, {200, 60})->GetGameObject()->AddComponent<Text>();
        InputField* field = f->GetGameObject()->AddComponent<InputField>();
        field->SetTextComponent(text);
        return field;
    };
    InputField* first = nullptr;
    InputField* second = nullptr;
    NimbrelRateInput* input = nullptr;
    {
        ConstructionScope scope;
        first = makeField("First");
        second = makeField("Second");
        // The number field stays on the first field's object for the whole test, also while it
        // works with the second.
        input = first->GetGameObject()->AddComponent<NimbrelRateInput>();
        input->SetParts(first, nullptr);
    }
    std::vector<std::string> changes;
    input->OnInputChanged.Add(this, [&](const std::string& t) { changes.push_back(t); });
    Frames(1);
    first->SetText("2.5");
    // Swapped while the listener on the first field is still active. On disabling, the number
    // field has to detach from the field it really listens to, not from the one it now holds;
    // otherwise \"3\" and \"5\" would still arrive.
    input->SetParts(second, nullptr);
    input->SetEnabled(false);
    first->SetText("3");
    second->SetText("4");
    input->SetEnabled(true);
    first->SetText("5");
    second->SetText("6");
    // Each edit uses a different number, so a wrong entry names the step that let it through: 3
    // and 4 fall while disabled, 5 goes to the old field, 6 to the new one.
    EXPECT_EQ(changes, (std::vector<std::string>{"2.5", "6"}));
}

TEST_F(RateFieldTest, RateFieldsOnDesktopAndTouchReportEditsFocusAndTheDefault) {
    {
        // The trace tells in a failure message which of the two classes was being checked, as both
        // run the same lines.
        SCOPED_TRACE("desktop");
        CheckRateField<NimbrelRateInput>();
    }
    {
        SCOPED_TRACE("touch");
        CheckRateField<NimbrelMRateInput>();
    }
    // The touch row only marks where its fields sit.
    static_assert(std::is_base_of_v<Component, NimbrelMRateElement>);
}

}  // namespace
}  // namespace nimbrel::testing
