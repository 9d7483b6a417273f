/*
 * Builds small widget trees under the fixture's canvas, has UISystem turn them into one mesh, and
 * checks the quads, colours, texture coordinates and draw commands. Property changes show up in
 * the mesh after BuildMesh, so the tests rebuild before they read it again. A quad takes four
 * consecutive vertices, with vertex 0 at its lower left and vertex 2 at its upper right, so quad n
 * starts at vertex 4n. Positions are screen pixels with the canvas centre at (1200, 540).
 */
#include <gtest/gtest.h>

#include "engine/ui/Mask.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

using CanvasDraw = UITest;

// Alpha sits in the top byte of the packed colour, so 0xFF000000 gives 255.
uint8_t AlphaOf(uint32_t rgba) {
    return static_cast<uint8_t>(rgba >> 24);
}

// Nested groups multiply their alpha and AND their flags; a group that ignores its parents starts afresh.
TEST_F(CanvasDraw, CanvasGroupsNest) {
    RectTransform* outer = MakeRect("Outer", Root(), {400, 400});
    auto* g1 = outer->GetGameObject()->AddComponent<CanvasGroup>();
    RectTransform* inner = MakeRect("Inner", outer, {200, 200});
    auto* g2 = inner->GetGameObject()->AddComponent<CanvasGroup>();
    Image* image = MakeImage("Image", inner, {100, 100});
    image->SetColor(Color(1, 1, 1, 0.8f));

    struct Case {
        float a1, a2;
        bool i1, i2, ignore;
        float alpha;
        bool interactable;
    };
    // The first case multiplies 0.5 by 0.5. In the second the outer group's false wins over the
    // inner true. In the third the inner group drops the outer 0.2 and false and keeps its own 0.5
    // and true.
    for (Case c :
         {Case{0.5f, 0.5f, true, true, false, 0.25f, true}, Case{1, 0.5f, false, true, false, 0.5f, false},
          Case{0.2f, 0.5f, false, true, true, 0.5f, true}}) {
        g1->SetAlpha(c.a1);
        g2->SetAlpha(c.a2);
        g1->SetInteractable(c.i1);
        g2->SetInteractable(c.i2);
        g2->SetIgnoreParentGroups(c.ignore);
        CanvasGroup::State s = CanvasGroup::Effective(image->GetGameObject());
        EXPECT_FLOAT_EQ(s.alpha, c.alpha);
        EXPECT_EQ(s.interactable, c.interactable);
        UISystem::Get().BuildMesh();
        ASSERT_EQ(UISystem::Get().Mesh().QuadCount(), 1);
        // The image's own 0.8 multiplies the group alpha, and adding 0.5 rounds to the nearest
        // byte: 0.25 * 0.8 * 255 gives 51.
        EXPECT_EQ(AlphaOf(UISystem::Get().Mesh().Vertices()[0].color),
                  static_cast<uint8_t>(c.alpha * 0.8f * 255 + 0.5f));
    }
    // The last case left this flag on, which would shield the image from the outer alpha of 0. At
    // zero alpha no quad is emitted at all.
    g2->SetIgnoreParentGroups(false);
    g1->SetAlpha(0);
    UISystem::Get().BuildMesh();
    EXPECT_EQ(UISystem::Get().Mesh().QuadCount(), 0);
}

// Draw order: canvases by sort order, then hierarchy order; one draw command while quads share a texture.
TEST_F(CanvasDraw, OrderAndBatching) {
    auto tex = UITexture::Solid("Blue", 4, 4, 0xFFFF0000);
    Image* back = MakeImage("Back", Root(), {100, 100});
    back->SetColor(Color::Red());
    Image* sprite = MakeImage("Sprite", Root(), {100, 100});
    sprite->SetSprite(Sprite::FromTexture(tex));
    Image* front = MakeImage("Front", Root(), {100, 100});
    front->SetColor(Color::Green());
    GameObject* topObject = GameObject::CreateWith<RectTransform>("Top");
    topObject->AddComponent<Canvas>()->SetSortOrder(5);
    MakeImage("OnTop", topObject->GetTransform(), {10, 10})->SetColor(Color::Blue());
    canvas->SetSortOrder(1);
    UISystem::Get().BuildMesh();
    const UIMeshBuilder& mesh = UISystem::Get().Mesh();
    ASSERT_EQ(mesh.QuadCount(), 4);
    EXPECT_EQ(mesh.Vertices()[0].color, PackRgba8(Color::Red()));
    EXPECT_EQ(mesh.Vertices()[8].color, PackRgba8(Color::Green()));
    EXPECT_EQ(mesh.Vertices()[12].color, PackRgba8(Color::Blue()));
    // atlas (back) | sprite texture | atlas (front and the top canvas)
    ASSERT_EQ(mesh.Commands().size(), 3u);
    EXPECT_EQ(mesh.Commands()[1].texture.texture, tex.get());
    // At six indices per quad this is two quads: the batch runs on across the canvas boundary.
    EXPECT_EQ(mesh.Commands()[2].indexCount, 12u);

    // 9 now exceeds the other canvas's 5, so the blue quad moves to the start of the mesh.
    canvas->SetSortOrder(9);
    UISystem::Get().BuildMesh();
    EXPECT_EQ(mesh.Vertices()[0].color, PackRgba8(Color::Blue()));
}

// A mask cuts its children to its rectangle (texture coordinates follow) and stops rays outside it.
TEST_F(CanvasDraw, MaskClipsDrawingAndRays) {
    RectTransform* view = MakeRect("View", Root(), {200, 200});  // screen 1100..1300 x 440..640
    view->GetGameObject()->AddComponent<Image>();
    view->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* child = MakeImage("Child", view, {400, 100});  // 1000..1400 wide
    child->SetSprite(Sprite::FromTexture(UITexture::Solid("White", 8, 8, 0xFFFFFFFF)));
    UISystem::Get().BuildMesh();
    const UIMeshBuilder& mesh = UISystem::Get().Mesh();
    ASSERT_EQ(mesh.QuadCount(), 1);  // the hidden mask graphic is not drawn
    const UIVertex* v = mesh.Vertices().data();
    EXPECT_FLOAT_EQ(v[0].x, 1100);
    EXPECT_FLOAT_EQ(v[2].x, 1300);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);  // 100 of 400 cut on the left
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);

    RaycastResult hit;
    // x 1250 lies inside both rectangles, and the child wins over the mask's own image beneath it.
    ASSERT_TRUE(EventSystem::Current().Raycast({1250, 540}, hit));
    EXPECT_EQ(hit.Object.Get(), child->GetGameObject());
    EXPECT_FALSE(EventSystem::Current().Raycast({1350, 540}, hit));  // child is there, but outside the mask
}

// Slicing cuts the sprite at its 10 pixel borders into 3 x 3 quads, and 10 of 40 texels puts the
// corner's inner edge at u 0.25.
TEST_F(CanvasDraw, SlicedAndFilledImages) {
    auto tex = UITexture::Solid("Panel", 40, 40, 0xFFFFFFFF);
    Image* sliced = MakeImage("Sliced", Root(), {300, 100});
    sliced->SetSprite(Sprite::FromTexture(tex, {10, 10, 10, 10}));
    sliced->SetType(Image::Type::SLICED);
    UISystem::Get().BuildMesh();
    EXPECT_EQ(UISystem::Get().Mesh().QuadCount(), 9);
    // The corner keeps its 10 pixels; the middle stretches.
    const UIVertex* corner = UISystem::Get().Mesh().Vertices().data();
    EXPECT_FLOAT_EQ(corner[2].x - corner[0].x, 10);
    EXPECT_FLOAT_EQ(corner[2].u, 0.25f);

    sliced->SetType(Image::Type::FILLED);
    // Filling from the end keeps the right-hand quarter: 75 of 300 pixels, from x 1275 to 1350,
    // with u starting at 0.75.
    sliced->SetFillOrigin(Image::FillOrigin::END);
    sliced->SetFillAmount(0.25f);
    UISystem::Get().BuildMesh();
    ASSERT_EQ(UISystem::Get().Mesh().QuadCount(), 1);
    const UIVertex* fill = UISystem::Get().Mesh().Vertices().data();
    EXPECT_FLOAT_EQ(fill[0].x, 1200 + 150 - 75);
    EXPECT_FLOAT_EQ(fill[2].x, 1350);
    EXPECT_FLOAT_EQ(fill[0].u, 0.75f);
    // An amount above 1 is clamped, so reading it back gives 1.
    sliced->SetFillAmount(2);
    EXPECT_FLOAT_EQ(sliced->FillAmount(), 1);
}

}  // namespace
}  // namespace nimbrel::testing
