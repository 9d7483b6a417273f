/*
 * Checks the map tile and the settings-row highlight, two widgets that fade on hover but follow
 * different rules. The tile ignores a hover while its fade runs, animates its clicks and reacts to
 * the pointer; the highlight restarts its fade on each hover, reports clicks without animating
 * them and takes no notice of the pointer. Both fixtures run one frame first, because a fade takes
 * its first step inside HoverBegin with the latest frame's length, which puts it at 0.1 / 0.2 =
 * 0.5.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/WidgetFixture.h"

namespace nimbrel::testing {
namespace {

// 0.1 s frames: the 0.2 s fades end in the second frame after they began (t = 0.5, 1.0, then t > 1), the
// 0.25 s click in the third.
constexpr float DT = 0.1f;
constexpr Color BAR_INACTIVE{0.1f, 0.1f, 0.2f, 1.0f};
constexpr Color BAR_ACTIVE{0.2f, 0.6f, 1.0f, 1.0f};
constexpr Color TEXT_INACTIVE{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color TEXT_ACTIVE{1.0f, 1.0f, 1.0f, 1.0f};

// Compares with a small tolerance because faded colours are the result of interpolation. Checking
// channel by channel makes a failure name the channel that is off.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class MapRectangleTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Frames(1, DT);
    }
    // Clips and colours are handed over while the construction scope is still open. The tile's
    // navigation node comes with BuildMapRectangle, and the pointer test relies on it.
    NimbrelMapRectangle* MakeTile() {
        ConstructionScope scope;
        GameObject* go = GameObject::CreateWith<RectTransform>("Tile", Root());
        NimbrelMapRectangle* tile = WidgetContent::BuildMapRectangle(*go);
        tile->SetAudioClips(hoverClip, clickClip);
        tile->SetTextColors(TEXT_INACTIVE, TEXT_ACTIVE);
        tile->SetTitleRectangleColors(BAR_INACTIVE, BAR_ACTIVE);
        return tile;
    }
    // The glow is disabled at rest but keeps an alpha of 1, because that resting alpha is the
    // level its next fade climbs to.
    static void ExpectRestLook(NimbrelMapRectangle* tile) {
        ExpectColor(tile->Text()->GetColor(), TEXT_INACTIVE);
        ExpectColor(tile->TitleRectangleImage()->GetColor(), BAR_INACTIVE);
        for (const Ref<Image>& border : tile->BorderImages()) ExpectColor(border->GetColor(), BAR_INACTIVE);
        EXPECT_FALSE(tile->GlowEffectImage()->Enabled());
        EXPECT_FLOAT_EQ(tile->GlowEffectImage()->GetColor().a, 1.0f);
    }
};

TEST_F(MapRectangleTest, HoverFadesTitleBarBorderAndGlowThenRestsOnHoverEnd) {
    NimbrelMapRectangle* tile = MakeTile();
    // Colours given after creation take effect at the next rest, as a template's would at creation.
    tile->ResetToInitialValues();
    ExpectRestLook(tile);
    const float glowAlpha = tile->GlowEffectImage()->GetColor().a;
    WidgetEvents events(tile);

    tile->HoverBegin();
    EXPECT_EQ(Playing(hoverClip), 1);
    EXPECT_TRUE(tile->GlowEffectImage()->Enabled());
    // Halfway between the two bar colours: red (0.1 + 0.2) / 2 = 0.15, green 0.35, blue 0.6. The
    // glow stands at half its resting alpha in the same step.
    ExpectColor(tile->TitleRectangleImage()->GetColor(), Color::Lerp(BAR_INACTIVE, BAR_ACTIVE, 0.5f));
    EXPECT_NEAR(tile->GlowEffectImage()->GetColor().a, 0.5f * glowAlpha, 1e-4f);
    // Ignored while its fade runs: no second sound, no second event.
    tile->HoverBegin();
    EXPECT_EQ(events.Count("HoverBegin"), 1);
    Frames(3, DT);
    EXPECT_FALSE(tile->IsHoverAnimating());
    ExpectColor(tile->Text()->GetColor(), TEXT_ACTIVE);
    ExpectColor(tile->TitleRectangleImage()->GetColor(), BAR_ACTIVE);
    ExpectColor(tile->BorderImages()[0]->GetColor(), BAR_ACTIVE);

    tile->HoverEnd();
    ExpectRestLook(tile);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverBegin", "HoverEnd"}));
}

TEST_F(MapRectangleTest, ClickPulsesTheGlowAndAHoverEndCutsItShortOnce) {
    NimbrelMapRectangle* tile = MakeTile();
    Transform* glow = tile->GlowEffectImage()->GetTransform();
    WidgetEvents events(tile);

    tile->Click();
    EXPECT_GT(glow->LocalScale().x, 1.0f);
    EXPECT_LE(glow->LocalScale().x, NimbrelMapRectangle::CLICK_EFFECT_SCALE);
    tile->Click();
    EXPECT_EQ(events.Count("Click"), 1);
    Frames(3, DT);
    EXPECT_EQ(events.Count("ClickAnimated"), 1);
    EXPECT_NEAR(glow->LocalScale().x, 1.0f, 1e-4f);

    // Cut short: the animated click is reported before the hover end, and only once.
    tile->Click();
    Frames(1, DT);
    // The second click is at t = 0.8 here. HoverEnd completes it at once, and the five frames that
    // follow must not report it again.
    tile->HoverEnd();
    Frames(5, DT);
    EXPECT_EQ(events.Log,
              (std::vector<std::string>{"Click", "ClickAnimated", "Click", "ClickAnimated", "HoverEnd"}));
    // A listener that clicks again from OnClickAnimated finds the tile idle.
    tile->OnClickAnimated.Add(
        this, [tile](NimbrelUIBase*) { tile->Click(); }, 1);
    // HoverEnd cuts this click and so raises OnClickAnimated, from which the listener clicks
    // again. That new animation starts while HoverEnd is still at work and must survive the rest
    // of the call.
    tile->Click();
    tile->HoverEnd();
    EXPECT_TRUE(tile->IsClickAnimating());
    // Takes the same owner and number as the Add above, which is how this one listener is picked
    // out.
    tile->OnClickAnimated.Remove(this, 1);
}

TEST_F(MapRectangleTest, PointerDrivesTheTileAndItsNodeReportsTheHover) {
    NimbrelMapRectangle* tile = MakeTile();
    std::vector<NimbrelNavigationElement*> reports;
    // The event is static and outlives the test, while the lambda refers to the local reports
    // vector. It therefore has to be removed before the test returns.
    NimbrelNavigationElement::OnNavigationElementHovered.Add(
        this, [&](NimbrelNavigationElement* node) { reports.push_back(node); });
    WidgetEvents events(tile);
    tile->UpdateRectangleData(nullptr, "Quarry");
    EXPECT_EQ(tile->Text()->GetText(), "Quarry");

    Pointer(PointerPhase::MOVE, CentreOf(tile));
    PointerClick(tile);
    tile->interactable = false;
    // Lets the first click run out, so that the second pointer click can be refused for the
    // cleared interactable flag and not for a running animation.
    Frames(5, DT);
    PointerClick(tile);
    Pointer(PointerPhase::MOVE, {5, 5});
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverBegin", "Click", "ClickAnimated", "HoverEnd"}));
    EXPECT_EQ(reports,
              (std::vector<NimbrelNavigationElement*>{tile->GetComponent<NimbrelNavigationElement>()}));
    NimbrelNavigationElement::OnNavigationElementHovered.Remove(this);
}

TEST_F(MapRectangleTest, DeactivatedMidAnimationTheTileIsIdleWhenShownAgain) {
    NimbrelMapRectangle* tile = MakeTile();
    WidgetEvents events(tile);
    tile->HoverBegin();
    tile->Click();
    // No frame passes between hiding and showing, so the deactivation itself has to end both
    // animations. Otherwise the hover and click below would be ignored as repeats.
    tile->GetGameObject()->SetActive(false);
    tile->GetGameObject()->SetActive(true);
    tile->HoverBegin();
    tile->Click();
    EXPECT_EQ(events.Count("HoverBegin"), 2);
    EXPECT_EQ(events.Count("Click"), 2);
}

// The settings-row highlight.
class OptionElementTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Frames(1, DT);
        ConstructionScope scope;
        RectTransform* row = MakeRect("Row", Root(), {800, 100});
        active = MakeImage("Active", row, {800, 100});
        inactive = MakeImage("Inactive", row, {800, 100});
        // Gives the pointer something to hit on the row. The pointer test would prove little if
        // its events met no target at all.
        inactive->SetRaycastTarget(true);
        title = MakeRect("Title", row, {400, 100})->GetGameObject()->AddComponent<Text>();
        highlight = row->GetGameObject()->AddComponent<NimbrelOptionElement>();
        highlight->SetImages(active, inactive);
        highlight->SetText(title);
        highlight->SetTextColors(TEXT_INACTIVE, TEXT_ACTIVE);
        highlight->SetAudioClipHoverBegin(hoverClip);
    }
    Image* active = nullptr;
    Image* inactive = nullptr;
    Text* title = nullptr;
    NimbrelOptionElement* highlight = nullptr;
};

TEST_F(OptionElementTest, SecondHoverRestartsTheFadeAndEachIsReported) {
    WidgetEvents events(highlight);
    highlight->HoverBegin();
    EXPECT_TRUE(active->Enabled());
    ExpectColor(title->GetColor(), TEXT_ACTIVE);
    EXPECT_FLOAT_EQ(inactive->GetColor().a, NimbrelOptionElement::INVISIBLE_ALPHA);
    // Brings the fade to t = 1.0. It still counts as running, so the next HoverBegin interrupts a
    // fade and does not start from an idle highlight.
    Frames(1, DT);
    EXPECT_NEAR(active->GetColor().a, 1.0f, 1e-3f);

    highlight->HoverBegin();
    EXPECT_NEAR(active->GetColor().a, 0.5f, 1e-3f) << "starts over from an invisible highlight";
    EXPECT_EQ(events.Count("HoverBegin"), 2);
    EXPECT_EQ(Playing(hoverClip), 2);
    Frames(3, DT);
    EXPECT_FALSE(highlight->IsHoverAnimating());

    highlight->HoverEnd();
    EXPECT_FALSE(active->Enabled());
    ExpectColor(title->GetColor(), TEXT_INACTIVE);
    EXPECT_FLOAT_EQ(inactive->GetColor().a, 1.0f);
    highlight->Click();
    // Long enough for an animated click to finish, so the missing ClickAnimated in the log shows
    // that this widget reports the bare click.
    Frames(5, DT);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"HoverBegin", "HoverBegin", "HoverEnd", "Click"}));
}

TEST_F(OptionElementTest, PointerAloneChangesNothingAndNoSoundServiceIsFine) {
    WidgetEvents events(highlight);
    const Vector2 centre = CentreOf(highlight);
    Pointer(PointerPhase::MOVE, centre);
    PointerClick(highlight);
    Pointer(PointerPhase::MOVE, {5, 5});
    EXPECT_TRUE(events.Log.empty());

    // With the audio object gone, HoverBegin has nothing to play its clip through, yet it must
    // still raise the event and show the highlight.
    DestroyImmediate(audio->GetGameObject());
    highlight->HoverBegin();
    EXPECT_EQ(events.Count("HoverBegin"), 1);
    EXPECT_TRUE(active->Enabled());
}

}  // namespace
}  // namespace nimbrel::testing
