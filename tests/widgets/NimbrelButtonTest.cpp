/*
 * Checks how the nimbrel buttons react to clicks, hovering, hiding and pointer input, with time
 * advanced by hand. A test builds a widget on the fixture's canvas, calls it directly or sends
 * pointer events, runs frames of a chosen length, then compares the logged event names, the sounds
 * and the look of the images. An animation takes its first step inside the call that starts it,
 * using the length of the last frame, so a frame of the wanted length has to run before that call.
 * Click and hover animate separately, yet a hover end stops both, and the order of the logged
 * events is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"
#include "widgets/NimbrelMIconButton.h"
#include "widgets/WidgetFixture.h"

namespace nimbrel::testing {
namespace {

using Kind = WidgetContent::ButtonKind;

// 0.1 s frames: the 0.25 s click ends in the third frame after it began (t = 0.4, 0.8, 1.2), the 0.2 s hover
// fade likewise (t = 0.5, 1.0, 1.5).
constexpr float DT = 0.1f;

class NimbrelButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Gives the first Click or HoverBegin a last frame of 0.1 s to step by: a click then
        // stands at 0.1 / 0.25 = 0.4 as soon as the call returns. The frame counts in the tests
        // hold only with this step.
        Frames(1, DT);
    }
};

// The look of a button that is not hovered. The caller passes the inactive sprite it read before
// the first hover, since the button swaps sprites and a hovered one no longer shows it.
void ExpectRestLook(NimbrelButton* button, const std::shared_ptr<Sprite>& inactiveSprite) {
    EXPECT_EQ(button->ButtonImage()->GetSprite(), inactiveSprite);
    EXPECT_FLOAT_EQ(button->ButtonImage()->GetColor().a, 1.0f);
    EXPECT_FALSE(button->GlowEffectImage()->Enabled());
    EXPECT_FALSE(button->AdditionImage()->Enabled());
    EXPECT_FALSE(button->AdditionGlowEffectImage()->Enabled());
    EXPECT_FLOAT_EQ(button->Text()->GetColor().a, NimbrelButton::TEXT_INITIAL_ALPHA);
}

TEST_F(NimbrelButtonTest, SecondClickDuringTheAnimationIsIgnoredEntirely) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);

    // The click starts at t = 0.4 and one frame takes it to 0.8, so the second call falls inside
    // the animation and must add neither an event nor a sound.
    button->Click();
    Frames(1, DT);
    button->Click();
    EXPECT_EQ(events.Count("Click"), 1);
    EXPECT_EQ(Playing(clickClip), 1);

    Frames(1, DT);
    EXPECT_EQ(events.Count("ClickAnimated"), 0) << "still within 0.25 s";
    // The second frame took t to 1.2, past the end, but the completion is reported in the frame
    // after that.
    Frames(1, DT);
    EXPECT_EQ(events.Count("ClickAnimated"), 1);
    // Further frames would bring out a second completion if the ignored click had started or
    // extended an animation.
    Frames(5, DT);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"Click", "ClickAnimated"}));
}

TEST_F(NimbrelButtonTest, ClickPulsesTheGlowAndEndsAtRest) {
    NimbrelButton* button = MakeButton();
    Transform* glow = button->GlowEffectImage()->GetTransform();
    Transform* additionGlow = button->AdditionGlowEffectImage()->GetTransform();

    button->Click();
    // t = 0.4 on the pulse curve that peaks at 0.5.
    EXPECT_GT(glow->LocalScale().x, 1.1f);
    // No frame has run since the click, so a scale above 1.1 shows that Click itself takes the
    // first step of the pulse. The constant is the upper bound the curve may reach at its peak.
    EXPECT_LE(glow->LocalScale().x, NimbrelButton::CLICK_EFFECT_SCALE);
    EXPECT_EQ(additionGlow->LocalScale(), glow->LocalScale());
    Frames(3, DT);
    EXPECT_FALSE(button->IsClickAnimating());
    EXPECT_FLOAT_EQ(glow->LocalScale().x, NimbrelButton::CLICK_EFFECT_ORIGINAL_SCALE);
    EXPECT_EQ(additionGlow->LocalScale(), glow->LocalScale());
}

TEST_F(NimbrelButtonTest, HoverEndDuringClickReportsTheClickOnceAndFirst) {
    for (Kind kind : {Kind::DESKTOP, Kind::MOBILE}) {
        SCOPED_TRACE(kind == Kind::DESKTOP ? "NimbrelButton" : "NimbrelMButton");
        NimbrelButton* button = MakeButton(kind);
        WidgetEvents events(button);
        button->Click();
        Frames(1, DT);
        // One frame in, the click stands at 0.8. HoverEnd cuts it and reports the completion
        // within the same call, ahead of its own event, so whoever waits for ClickAnimated still
        // gets it.
        button->HoverEnd();
        EXPECT_EQ(events.Log, (std::vector<std::string>{"Click", "ClickAnimated", "HoverEnd"}));
        Frames(5, DT);
        EXPECT_EQ(events.Count("ClickAnimated"), 1) << "the cut effect does not report again";
    }
}

TEST_F(NimbrelButtonTest, HoverBeginIsIgnoredOnlyWhileItsFadeRuns) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);

    button->HoverBegin();
    Frames(1, DT);
    // The fade stands at 0.5 + 0.5 = 1.0 by now but still counts as running until a later frame
    // ends it, so this hover is dropped.
    button->HoverBegin();
    EXPECT_EQ(events.Count("HoverBegin"), 1);
    EXPECT_EQ(Playing(hoverClip), 1);

    Frames(2, DT);
    ASSERT_FALSE(button->IsHoverAnimating());
    // The fade has finished: the hovered look is complete.
    EXPECT_FLOAT_EQ(button->ButtonImage()->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(button->Text()->GetColor().a, NimbrelButton::TEXT_ACTIVE_ALPHA);
    EXPECT_TRUE(button->GlowEffectImage()->Enabled());
    EXPECT_TRUE(button->AdditionImage()->Enabled());
    // The glow carries the same colour as the button image, so the full alpha checked above holds
    // for it too.
    EXPECT_EQ(button->GlowEffectImage()->GetColor(), button->ButtonImage()->GetColor());

    // Hovered again without a hover end: the fade restarts from transparent, with sound and event.
    button->HoverBegin();
    EXPECT_EQ(events.Count("HoverBegin"), 2);
    EXPECT_EQ(Playing(hoverClip), 2);
    // The first step of the new fade is 0.1 / 0.2 = 0.5, counted from 0 and not from the full
    // alpha the finished fade had left.
    EXPECT_FLOAT_EQ(button->ButtonImage()->GetColor().a, 0.5f);
}

TEST_F(NimbrelButtonTest, HoverEndAlwaysLeavesTheRestLook) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);
    const auto inactiveSprite = button->ButtonImage()->GetSprite();

    // Never hovered.
    button->HoverEnd();
    // A hover end without a hover still raises its event, but no ClickAnimated, as no click was
    // running.
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverEnd"}));
    ExpectRestLook(button, inactiveSprite);

    // Cut half-way through the fade.
    button->HoverBegin();
    // The sprite changes at the start of the fade, not at its end, so a fade that is cut has to
    // put it back.
    EXPECT_NE(button->ButtonImage()->GetSprite(), inactiveSprite);
    button->HoverEnd();
    EXPECT_FALSE(button->IsHoverAnimating());
    ExpectRestLook(button, inactiveSprite);
}

TEST_F(NimbrelButtonTest, PointerEventsDriveHoverAndTheInteractableGatedClick) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);
    const Vector2 away{20, 20};

    Pointer(PointerPhase::MOVE, CentreOf(button));
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverBegin"}));
    PointerClick(button);
    EXPECT_EQ(events.Count("Click"), 1);
    Pointer(PointerPhase::MOVE, away);
    // The completion of the click comes before the hover end here as well, as it does when
    // HoverEnd is called directly.
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverBegin", "Click", "ClickAnimated", "HoverEnd"}));
}

// Every kind: a pointer click on a widget that is not interactable does not click, Return (a direct Click)
// does.
TEST_F(NimbrelButtonTest, InteractableGatesOnlyPointerClicksForEveryKind) {
    // What a click does for a kind: animates tells whether it ends in a ClickAnimated event,
    // sounds whether it plays the click clip.
    struct Case {
        const char* name;
        NimbrelUIBase* widget;
        bool animates;
        bool sounds;
    };
    // MakeButton covers the two animated kinds; the icon button is put together here, with the
    // image it recolours on its own object.
    auto icon = [&] {
        RectTransform* rect = MakeRect("Icon", Root(), {300, 100});
        Image* image = rect->GetGameObject()->AddComponent<Image>();
        auto* widget = rect->GetGameObject()->AddComponent<NimbrelMIconButton>();
        widget->SetImage(image);
        return widget;
    };
    auto returnButton = [&] {
        RectTransform* rect = MakeRect("Return", Root(), {300, 100});
        rect->GetGameObject()->AddComponent<Image>();  // the pointer target
        auto* label = MakeRect("Label", rect, {300, 100})->GetGameObject()->AddComponent<Text>();
        auto* widget = rect->GetGameObject()->AddComponent<NimbrelMReturnButton>();
        widget->SetText(label);
        return widget;
    };
    std::vector<Case> cases = {
        {"NimbrelButton", MakeButton(Kind::DESKTOP), true, true},
        {"NimbrelMButton", MakeButton(Kind::MOBILE), true, false},
        {"NimbrelMIconButton", icon(), false, false},
        {"NimbrelMReturnButton", returnButton(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One widget at a time under the pointer.
        for (const Case& other : cases) other.widget->GetGameObject()->SetActive(&other == &c);
        WidgetEvents events(c.widget);
        // Clicks of earlier cases may still count as playing, so the sound check compares with the
        // number found here.
        const int clicksBefore = Playing(clickClip);

        c.widget->interactable = false;
        PointerClick(c.widget);
        // A click finishes in three frames, so after four a click wrongly let through would show
        // its completion too.
        Frames(4, DT);
        EXPECT_EQ(events.Count("Click"), 0);
        EXPECT_EQ(events.Count("ClickAnimated"), 0);

        // The widget is still not interactable: the flag stops the pointer's path to Click, not
        // Click itself.
        c.widget->Click();
        EXPECT_EQ(events.Count("Click"), 1);
        EXPECT_EQ(Playing(clickClip) - clicksBefore, c.sounds ? 1 : 0);
        Frames(3, DT);
        EXPECT_EQ(events.Count("ClickAnimated"), c.animates ? 1 : 0);
        // Moves the pointer off the widget before the next case hides it and shows another.
        Pointer(PointerPhase::MOVE, {1, 1});
    }
}

// Return on a focused button that has been hidden (an inactive object, or a disabled widget) must not count
// as a press: every kind ignores Click then, and works as before once shown again.
TEST_F(NimbrelButtonTest, HiddenWidgetsIgnoreClick) {
    auto icon = [&] {
        RectTransform* rect = MakeRect("Icon", Root(), {300, 100});
        Image* image = rect->GetGameObject()->AddComponent<Image>();
        auto* widget = rect->GetGameObject()->AddComponent<NimbrelMIconButton>();
        widget->SetImage(image);
        return widget;
    };
    const struct {
        const char* name;
        NimbrelUIBase* widget;
        bool animates;
    } cases[] = {
        {"NimbrelButton", MakeButton(Kind::DESKTOP), true},
        {"NimbrelMButton", MakeButton(Kind::MOBILE), true},
        {"NimbrelMIconButton", icon(), false},
    };
    for (const auto& c : cases) {
        // Both ways of hiding are tried on the same widget in turn. The event log is made anew in
        // each round, so the counts at its end cover one click.
        for (bool objectHidden : {true, false}) {
            SCOPED_TRACE(Str(c.name, objectHidden ? ", inactive object" : ", disabled widget"));
            WidgetEvents events(c.widget);
            const int clicksBefore = Playing(clickClip);
            if (objectHidden)
                c.widget->GetGameObject()->SetActive(false);
            else
                c.widget->SetEnabled(false);
            // Capturing starts before the click, because an ignored click must not leave a log
            // line either.
            LogCapture log;
            c.widget->Click();
            Frames(4, DT);
            EXPECT_TRUE(events.Log.empty());
            EXPECT_EQ(Playing(clickClip), clicksBefore);
            EXPECT_TRUE(log.Lines.empty());

            // Both are switched on whichever was off, so the next round starts from a visible,
            // enabled widget.
            c.widget->GetGameObject()->SetActive(true);
            c.widget->SetEnabled(true);
            c.widget->Click();
            Frames(4, DT);
            EXPECT_EQ(events.Count("Click"), 1);
            EXPECT_EQ(events.Count("ClickAnimated"), c.animates ? 1 : 0);
        }
    }
}

TEST_F(NimbrelButtonTest, MobileButtonKeepsTheGlowOutAndPlaysNothing) {
    NimbrelButton* button = MakeButton(Kind::MOBILE);
    button->HoverBegin();
    button->Click();
    Frames(3, DT);
    // Hovering shows the addition image but neither glow, and the click leaves the glow's scale
    // alone.
    EXPECT_TRUE(button->AdditionImage()->Enabled());
    EXPECT_FALSE(button->GlowEffectImage()->Enabled());
    EXPECT_FALSE(button->AdditionGlowEffectImage()->Enabled());
    EXPECT_FLOAT_EQ(button->GlowEffectImage()->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(Playing(hoverClip) + Playing(clickClip), 0);
}

TEST_F(NimbrelButtonTest, FrameLongerThanTheDurationFinishesAfterOneFrame) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);
    // Makes the last frame 0.5 s long before the calls: the click then starts at 0.5 / 0.25 = 2
    // and the fade at 0.5 / 0.2 = 2.5, both past their end. Even so the completion waits for the
    // next frame instead of being raised inside Click.
    Frames(1, 0.5f);
    button->Click();
    button->HoverBegin();
    EXPECT_EQ(events.Count("ClickAnimated"), 0);
    Frames(1, 0.5f);
    EXPECT_EQ(events.Count("ClickAnimated"), 1);
    EXPECT_FALSE(button->IsHoverAnimating());
}

// A listener that acts on the same widget from the completion sees it idle: its click starts a new animation,
// and its reset finds nothing left to report.
TEST_F(NimbrelButtonTest, ListenersOfTheCompletionFindTheWidgetIdle) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);
    int completions = 0;
    button->OnClickAnimated.Add(&completions, [&](NimbrelUIBase* widget) {
        // Reacts to the first completion alone; clicking again from each one would start animation
        // after animation without end.
        if (++completions == 1) {
            widget->HoverEnd();
            widget->Click();
        }
    });
    button->Click();
    Frames(3, DT);
    // HoverEnd inside the listener adds no second ClickAnimated, and the click after it is
    // accepted, although both are called from within the report.
    EXPECT_EQ(events.Log, (std::vector<std::string>{"Click", "ClickAnimated", "HoverEnd", "Click"}));
    EXPECT_TRUE(button->IsClickAnimating());
    // The listener's click started at t = 0.4 in the frame that ended the first one, so three more
    // frames finish it.
    Frames(3, DT);
    EXPECT_EQ(events.Count("ClickAnimated"), 2);
}

// A click cut short by a hover end is reported with the widget already idle: the hover fade is stopped too.
TEST_F(NimbrelButtonTest, CutClickIsReportedWithBothAnimationsStopped) {
    NimbrelButton* button = MakeButton();
    // Starts out true so that the check at the end cannot pass without the listener having run.
    bool hoverRanAtReport = true;
    int reports = 0;
    button->OnClickAnimated.Add(&reports, [&](NimbrelUIBase*) {
        ++reports;
        hoverRanAtReport = button->IsHoverAnimating() || button->IsClickAnimating();
    });
    button->HoverBegin();
    button->Click();
    button->HoverEnd();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(hoverRanAtReport);
}

// Deactivation ends the animations without reporting them; shown again, the widget hovers and clicks as new.
TEST_F(NimbrelButtonTest, DeactivatedMidAnimationTheWidgetWorksAgainWhenShown) {
    NimbrelButton* button = MakeButton();
    WidgetEvents events(button);
    button->HoverBegin();
    button->Click();
    button->GetGameObject()->SetActive(false);
    Frames(5, DT);
    button->GetGameObject()->SetActive(true);
    EXPECT_FALSE(button->IsHoverAnimating());
    EXPECT_FALSE(button->IsClickAnimating());

    button->HoverBegin();
    button->Click();
    EXPECT_EQ(events.Count("HoverBegin"), 2);
    EXPECT_EQ(events.Count("Click"), 2);
    Frames(3, DT);
    // Two clicks but one completion: the click cut by the deactivation was dropped for good and is
    // not reported later.
    EXPECT_EQ(events.Count("ClickAnimated"), 1);
}

TEST_F(NimbrelButtonTest, ColorSwapButtonsShowTheirColoursAndRepeatEvents) {
    RectTransform* rect = MakeRect("Icon", Root(), {100, 100});
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    const Color inactive{0.2f, 0.2f, 0.2f}, active{0, 1, 0}, hover{1, 1, 0};
    NimbrelMIconButton* icon = nullptr;
    {
        ConstructionScope scope;
        icon = rect->GetGameObject()->AddComponent<NimbrelMIconButton>();
        icon->SetImage(image);
        icon->SetColors(inactive, active, hover);
    }
    WidgetEvents events(icon);
    // No frame has run yet; the inactive colour is in place once the construction scope has
    // closed.
    EXPECT_EQ(image->GetColor(), inactive);
    icon->HoverBegin();
    EXPECT_EQ(image->GetColor(), hover);
    icon->Click();
    // Accepted like the first one: there is no click animation that would block it, so both clicks
    // reach the log.
    icon->Click();
    EXPECT_EQ(image->GetColor(), active);
    Frames(5, DT);
    EXPECT_EQ(image->GetColor(), active) << "the active colour stays until the next hover change";
    icon->HoverEnd();
    EXPECT_EQ(image->GetColor(), inactive);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverBegin", "Click", "Click", "HoverEnd"}));
}

}  // namespace
}  // namespace nimbrel::testing
