/*
 * Checks how anchors, pivots, canvas scale and layout groups combine into final rectangles. Sizes
 * and anchored positions are in canvas units, while world positions are screen pixels, so expected
 * values are multiplied by the canvas scale wherever it is not 1. Changes to the screen size,
 * scaler and rectangles can be read back at once. Layout groups place their children in a separate
 * pass, which the tests trigger with Canvas::ForceUpdateCanvases or by running a frame before they
 * measure.
 */
#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

// Compares the four world corners with an expected pixel rectangle. Checking each corner, not just
// the size, also catches a wrong pivot, a flip or a changed corner order.
void ExpectCorners(const RectTransform& rect, Rect expected) {
    Vector3 c[4];
    rect.GetWorldCorners(c);
    // bottom-left, top-left, top-right, bottom-right
    EXPECT_NEAR(c[0].x, expected.XMin(), 1e-3f);
    EXPECT_NEAR(c[0].y, expected.YMin(), 1e-3f);
    EXPECT_NEAR(c[1].x, expected.XMin(), 1e-3f);
    EXPECT_NEAR(c[1].y, expected.YMax(), 1e-3f);
    EXPECT_NEAR(c[2].x, expected.XMax(), 1e-3f);
    EXPECT_NEAR(c[2].y, expected.YMax(), 1e-3f);
    EXPECT_NEAR(c[3].x, expected.XMax(), 1e-3f);
    EXPECT_NEAR(c[3].y, expected.YMin(), 1e-3f);
}

using CanvasLayout = UITest;

// The same canvas layout on two windows: sizes follow the width (screen / 2400), anchors follow the screen.
TEST_F(CanvasLayout, ScalesWithWidthOnTwoWindowSizes) {
    RectTransform* topRight = MakeRect("TopRight", Root(), {200, 100});
    topRight->SetAnchors({1, 1}, {1, 1});
    // With anchor and pivot both at the upper right, the anchored position is the gap between the
    // two corners: 40 units from the right edge and 20 from the top.
    topRight->SetPivot({1, 1});
    topRight->SetAnchoredPosition({-40, -20});
    RectTransform* band = MakeRect("Band", Root(), {0, 0});
    band->SetAnchors({0, 0}, {1, 0});
    band->SetPivot({0.5f, 0});
    // On an axis where the anchors are apart, the size delta is added to the span between them, so
    // -100 means the canvas width less 100. Vertically the anchors meet and 60 is the height
    // itself.
    band->SetSizeDelta({-100, 60});  // 50 in from each side, 60 high, on the bottom edge
    RectTransform* child = MakeRect("Child", topRight, {50, 50});
    child->SetAnchors({0, 0}, {0, 0});
    child->SetPivot({0, 0});

    struct Case {
        Vector2 screen;
        float scale;
    };
    // 1200 / 2400 gives 0.5 and 3840 / 2400 gives 1.6. The second window has another aspect ratio,
    // so a scale taken from the height would fail here.
    for (Case c : {Case{{1200, 540}, 0.5f}, Case{{3840, 2160}, 1.6f}}) {
        SCOPED_TRACE(c.screen.x);
        UISystem::Get().SetScreenSize(c.screen);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        // In canvas units the width stays 2400 on both windows: 1200 / 0.5 and 3840 / 1.6.
        EXPECT_NEAR(Root()->Size().x, c.screen.x / c.scale, 1e-2f);
        float s = c.scale;
        // On the small window this spans x 1080 to 1180 and y 480 to 530.
        ExpectCorners(*topRight, Rect::MinMax(c.screen.x - (40 + 200) * s, c.screen.y - (20 + 100) * s,
                                              c.screen.x - 40 * s, c.screen.y - 20 * s));
        ExpectCorners(*band, Rect::MinMax(50 * s, 0, c.screen.x - 50 * s, 60 * s));
        // The child starts at its parent's lower-left corner, 240 and 120 units in from the
        // screen's upper right, and is 50 units wide and high, which leaves 190 and 70.
        ExpectCorners(*child, Rect::MinMax(c.screen.x - 240 * s, c.screen.y - 120 * s, c.screen.x - 190 * s,
                                           c.screen.y - 70 * s));
    }
}

TEST_F(CanvasLayout, MatchingTheHeightAndConstantPixelSize) {
    // This window asks for 0.5 by width and 1 by height, so the match value decides the result. A
    // plain average at 0.5 would be 0.75, not the expected 0.707.
    UISystem::Get().SetScreenSize({1200, 1080});
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    scaler->SetMatchWidthOrHeight(0.5f);
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(0.5f), 1e-5f);  // halfway in log space
    scaler->SetMode(CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE);
    // In this mode the window size no longer matters and the given factor is used as it is.
    scaler->SetConstantScaleFactor(2);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
}

// Setting the world (screen) position moves the anchored position, so layout and transform never disagree.
TEST_F(CanvasLayout, PositionWritesBecomeAnchoredPositions) {
    UISystem::Get().SetScreenSize({1200, 540});  // scale 0.5
    RectTransform* knob = MakeRect("Knob", Root(), {100, 100});
    knob->SetPosition({700, 300, 0});
    // The centre of the 1200 x 540 window is (600, 270), so 100 and 30 pixels at scale 0.5 become
    // 200 and 60 units.
    EXPECT_NEAR(knob->AnchoredPosition().x, (700 - 600) / 0.5f, 1e-3f);
    EXPECT_NEAR(knob->AnchoredPosition().y, (300 - 270) / 0.5f, 1e-3f);
    // A resize keeps the anchored position, not the pixel position.
    UISystem::Get().SetScreenSize({2400, 1080});
    // The scale is now 1, so the same 200 and 60 units are as many pixels from the new centre.
    EXPECT_NEAR(knob->Position().x, 1200 + 200, 1e-3f);
    EXPECT_NEAR(knob->Position().y, 540 + 60, 1e-3f);
}

TEST_F(CanvasLayout, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    RectTransform* a = MakeRect("A", Root(), {400, 400}, {-500, 0});
    RectTransform* b = MakeRect("B", Root(), {400, 400}, {500, 0});
    RectTransform* item = MakeRect("Item", a, {50, 50}, {10, 10});
    Vector3 before = item->Position();
    item->SetParent(b, true);
    EXPECT_NEAR(item->Position().x, before.x, 1e-3f);
    // B lies 1000 units to the right of A, so staying in place takes an anchored x of -990.
    EXPECT_NEAR(item->AnchoredPosition().x, 10 - 1000, 1e-3f);
    // Without keeping the world pose, the -990 is carried over unchanged and the item jumps to x
    // -290.
    item->SetParent(a, false);
    EXPECT_NEAR(item->AnchoredPosition().x, 10 - 1000, 1e-3f);
    EXPECT_NEAR(item->Position().x, 1200 - 500 + 10 - 1000, 1e-3f);
}

// Horizontal row: inactive children take no space; disabling the group freezes it until it is enabled again.
TEST_F(CanvasLayout, HorizontalGroupSkipsInactiveChildrenAndRelayoutsWhenReenabled) {
    RectTransform* row = MakeRect("Row", Root(), {1000, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // With control and expansion off, the children keep the sizes they were made with, and the
    // group just positions them.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    group->SetPadding({20, 0, 0, 0});
    RectTransform* a = MakeRect("A", row, {100, 50});
    RectTransform* hidden = MakeRect("Hidden", row, {300, 50});
    RectTransform* b = MakeRect("B", row, {200, 50});
    hidden->GetGameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    // Row's left edge is at -500 in its own space.
    EXPECT_NEAR(a->LocalPosition().x, -500 + 20 + 50, 1e-3f);
    // Padding 20, A's 100, one gap of 10 and half of B's 200. The hidden child adds neither its
    // width nor a second gap.
    EXPECT_NEAR(b->LocalPosition().x, -500 + 20 + 100 + 10 + 100, 1e-3f);
    EXPECT_NEAR(a->LocalPosition().y, 50 - 25, 1e-3f);  // upper-left alignment

    // The group goes off before the child comes back, so the activation has no running layout to
    // move B.
    group->SetEnabled(false);
    hidden->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_NEAR(b->LocalPosition().x, -500 + 230, 1e-3f);  // frozen
    // Enabling must itself request a new layout, as nothing else changes before the next frame. B
    // then moves from -270 to 40, past Hidden's 300 and another gap.
    group->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(b->LocalPosition().x, -500 + 20 + 100 + 10 + 300 + 10 + 100, 1e-3f);
}

// Controlled and expanded children share the row by their preferred sizes and flexible weights.
TEST_F(CanvasLayout, ControlledChildrenShareSpaceByFlexibleWeights) {
    RectTransform* row = MakeRect("Row", Root(), {600, 80});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpandWidth(false);
    // The children start at zero size, so the widths measured below come from the group.
    RectTransform* fixed = MakeRect("Fixed", row, {0, 0});
    auto* fe = fixed->GetGameObject()->AddComponent<LayoutElement>();
    fe->SetPreferredWidth(100);
    RectTransform* one = MakeRect("One", row, {0, 0});
    one->GetGameObject()->AddComponent<LayoutElement>()->SetFlexibleWidth(1);
    RectTransform* two = MakeRect("Two", row, {0, 0});
    two->GetGameObject()->AddComponent<LayoutElement>()->SetFlexibleWidth(2);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(fixed->Size().x, 100, 1e-3f);
    // The fixed child takes its 100 first, and the remaining 500 is split 1 to 2.
    EXPECT_NEAR(one->Size().x, 500.0f / 3, 1e-2f);
    EXPECT_NEAR(two->Size().x, 1000.0f / 3, 1e-2f);
    EXPECT_NEAR(one->Size().y, 80, 1e-3f);  // height controlled and expanded
    // Flexible weights do not count towards the preferred width, so the group reports 100 and not
    // the 600 it fills.
    EXPECT_NEAR(group->PreferredWidth(), 100, 1e-3f);
}

// A vertical list with a content-size fitter grows with its rows.
TEST_F(CanvasLayout, VerticalGroupWithFitterSizesToItsRows) {
    RectTransform* list = MakeRect("List", Root(), {300, 10});
    list->SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on the top edge, the list grows downwards and its children have negative
    // local y.
    list->SetPivot({0.5f, 1});
    auto* group = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(5);
    group->SetPadding({0, 0, 10, 10});
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    for (int i = 0; i < 4; ++i)
        MakeRect("Row", list, {0, 0})->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
    Canvas::ForceUpdateCanvases();
    // The fitter replaces the initial height of 10 with 195: padding, four rows and the three gaps
    // between them.
    EXPECT_NEAR(list->Size().y, 10 + 4 * 40 + 3 * 5 + 10, 1e-3f);
    auto* last = list->GetChild(3)->GetGameObject()->GetTransformAs<RectTransform>();
    // Three rows with their gaps take 45 each, and 20 more reaches the centre of the last row, at
    // -165.
    EXPECT_NEAR(last->LocalPosition().y, -(10 + 3 * 45 + 20), 1e-3f);
    EXPECT_NEAR(last->Size().x, 300, 1e-3f);
}

// UI templates (rows, tiles, buttons) have a RectTransform root; copies land in their parent's layout.
TEST_F(CanvasLayout, TemplateCopiesJoinTheirParentsLayout) {
    // The callback fills in the root of a copy. Instantiate then finds the template by this name
    // and puts the copy under the given parent.
    Templates::RegisterWith<RectTransform>("Test Row", [](GameObject& root) {
        root.AddComponent<LayoutElement>()->SetPreferredHeight(50);
        auto* label = GameObject::CreateWith<RectTransform>("Label", root.GetTransform());
        label->GetTransformAs<RectTransform>()->StretchToParent(5);
    });
    RectTransform* list = MakeRect("List", Root(), {400, 300});
    auto* group = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    GameObject* first = Instantiate("Test Row", list);
    GameObject* second = Instantiate("Test Row", list);
    ASSERT_NE(second->GetTransformAs<RectTransform>(), nullptr);
    Canvas::ForceUpdateCanvases();
    Rect top = first->GetTransformAs<RectTransform>()->WorldRect();
    Rect next = second->GetTransformAs<RectTransform>()->WorldRect();
    // The list is centred on y 540 and 300 high, so the first row starts at its top edge, 690.
    // Without spacing, the second follows directly at 640.
    EXPECT_NEAR(top.YMax(), 540 + 150, 1e-3f);
    EXPECT_NEAR(next.YMax(), top.YMin(), 1e-3f);
    EXPECT_NEAR(next.width, 400, 1e-3f);
    Rect label =
        second->GetTransform()->Find("Label")->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect();
    // The label is inset by 5 on each side of a 400 x 50 row.
    EXPECT_NEAR(label.width, 390, 1e-3f);
    EXPECT_NEAR(label.height, 40, 1e-3f);
}

}  // namespace
}  // namespace nimbrel::testing
