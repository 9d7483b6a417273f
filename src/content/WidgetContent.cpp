/*
 * Assembles buttons, map tiles and the message window as trees of child rectangles, then hands the
 * finished parts to the widget component on the root object. Buttons go through BuildButton
 * whether they stand on a new rectangle or on a template's own, and each button or tile ends with
 * a navigation element whose Base points back at the widget. CreateMessageWindowRig makes its four
 * buttons this way and links them through those elements. The order in which children are made
 * matters, because it is the order in which they are drawn.
 */
#include "content/WidgetContent.h"

#include <map>

#include "content/AudioAssets.h"
#include "content/UiBuilders.h"
#include "core/ApplicationManager.h"
#include "core/CursorManager.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/AssetPath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel {
namespace {

constexpr Vector4 BUTTON_BORDER{14, 14, 14, 14};
constexpr Vector4 PANEL_BORDER{16, 16, 16, 16};
constexpr Color BUTTON_COLOR{0.20f, 0.62f, 0.95f, 1.0f};
constexpr Color GLOW_COLOR{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color LABEL_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color TILE_TEXT_INACTIVE{0.74f, 0.80f, 0.88f, 1.0f};
constexpr Color TILE_BAR_INACTIVE{0.12f, 0.16f, 0.24f, 0.95f};
constexpr Color BACKDROP_COLOR{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color PANEL_COLOR{0.09f, 0.12f, 0.18f, 0.97f};
constexpr Vector2 WINDOW_SIZE{1300, 640};
constexpr Vector2 WINDOW_BUTTON_SIZE{360, 110};
constexpr float TITLE_FONT_SIZE = 56;
constexpr float MESSAGE_FONT_SIZE = 40;

Text* AddLabel(RectTransform* rect, const std::string& text, float fontSize, TextAnchor alignment) {
    Text* label = UiBuilders::AddText(rect, fontSize, alignment, LABEL_COLOR);
    label->SetText(text);
    return label;
}

}  // namespace

AnimationCurve WidgetContent::PulseCurve() {
    return AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
}

// Makes the rectangle at its full size first, because BuildButton reads the glow size from it.
// BuildButton opens its own ConstructionScope inside the one opened here.
NimbrelButton* WidgetContent::CreateButton(const std::string& name, Transform* parent, ButtonKind kind,
                                           Vector2 size, Vector2 position, const std::string& caption) {
    ConstructionScope scope;
    RectTransform* root = UiBuilders::CreateRect(name, parent, size, position);
    return BuildButton(*root->GetGameObject(), kind, caption);
}

// The rectangle must already have its final size, because the glow sizes are worked out from it
// once: 360 by 110 gives glows of 450 by 137.5. The stretched children take their extent from the
// root instead.
NimbrelButton* WidgetContent::BuildButton(GameObject& go, ButtonKind kind, const std::string& caption) {
    ConstructionScope scope;
    // Used without a check, so the object must have been made with a RectTransform.
    auto* root = go.GetTransformAs<RectTransform>();
    const Vector2 glowSize = root->SizeDelta() * 1.25f;
    Image* glow = UiBuilders::AddImage(UiBuilders::CreateRect("Glow", root, glowSize),
                                       UiBuilders::LoadSprite("glow"), GLOW_COLOR, false);
    Image* additionGlow = UiBuilders::AddImage(UiBuilders::CreateRect("Addition Glow", root, glowSize),
                                               UiBuilders::LoadSprite("glow"), GLOW_COLOR, false);
    Image* button =
        UiBuilders::AddImage(UiBuilders::CreateStretched("Button", root),
                             UiBuilders::LoadSprite("button_inactive", BUTTON_BORDER), BUTTON_COLOR, true);
    Image* addition =
        UiBuilders::AddImage(UiBuilders::CreateStretched("Addition", root),
                             UiBuilders::LoadSprite("outline_rounded", PANEL_BORDER), BUTTON_COLOR, false);
    Text* label = AddLabel(UiBuilders::CreateStretched("Text", root), caption, BUTTON_FONT_SIZE,
                           TextAnchor::MIDDLE_CENTER);

    NimbrelButton* widget =
        kind == ButtonKind::MOBILE ? go.AddComponent<NimbrelMButton>() : go.AddComponent<NimbrelButton>();
    // All four parameters are images, so a swapped pair would still compile. The order here is
    // picture, glow, decoration, decoration glow, which differs from the order in which the
    // children were made.
    widget->SetImages(button, glow, addition, additionGlow);
    widget->SetText(label);
    widget->SetSprites(UiBuilders::LoadSprite("button_inactive", BUTTON_BORDER),
                       UiBuilders::LoadSprite("button_active", BUTTON_BORDER));
    if (kind == ButtonKind::DESKTOP) {
        widget->SetAudioClips(AudioAssets::Clip("button_hover.wav"), AudioAssets::Clip("button_click.wav"));
    } else {
        // The touch variant never touches the glow images, so they stay off.
        glow->SetEnabled(false);
        additionGlow->SetEnabled(false);
    }
    widget->SetClickEffectCurve(PulseCurve());
    go.AddComponent<NimbrelNavigationElement>()->Base = widget;
    return widget;
}

// Unlike BuildButton, this sets the root's size itself, so whatever size the template had is
// replaced by 640 by 430. The preview has no sprite and the title no text at this point.
NimbrelMapRectangle* WidgetContent::BuildMapRectangle(GameObject& go) {
    ConstructionScope scope;
    auto* root = go.GetTransformAs<RectTransform>();
    root->SetSizeDelta(MAP_TILE_SIZE);
    // 730 by 520, so the glow reaches 45 units past each side of the tile.
    Image* glow =
        UiBuilders::AddImage(UiBuilders::CreateRect("Glow Effect", root, MAP_TILE_SIZE + Vector2{90, 90}),
                             UiBuilders::LoadSprite("glow"), GLOW_COLOR, false);
    glow->SetType(Image::Type::SIMPLE);
    RectTransform* previewRect = UiBuilders::CreateStretched("Scene Preview", root);
    // Lifts the lower edge by the bar's height, leaving 640 by 350 for the picture above the
    // 80-unit bar.
    previewRect->SetOffsetMin({0, MAP_TILE_TITLE_HEIGHT});
    Image* preview = UiBuilders::AddImage(previewRect, nullptr, Color::White(), true);
    RectTransform* barRect = UiBuilders::CreateStretched("Title Rectangle", root);
    // The bar is tied to the tile's bottom edge: horizontal anchors 0 and 1 with a width delta of
    // 0 span the full width, while equal vertical anchors make the 80 its actual height.
    barRect->SetAnchors({0, 0}, {1, 0});
    barRect->SetPivot({0.5f, 0});
    barRect->SetSizeDelta({0, MAP_TILE_TITLE_HEIGHT});
    barRect->SetAnchoredPosition({0, 0});
    Image* bar = UiBuilders::AddImage(barRect, UiBuilders::LoadSprite("underbar"), TILE_BAR_INACTIVE, true);
    // Follows the preview and the bar among the root's children, so the frame is drawn over both.
    // It takes no pointer rays, which leaves them to the pictures beneath.
    Image* border = UiBuilders::AddImage(UiBuilders::CreateStretched("Border", root),
                                         UiBuilders::LoadSprite("outline_rounded", PANEL_BORDER),
                                         TILE_BAR_INACTIVE, false);
    Text* title = AddLabel(UiBuilders::CreateStretched("Title", barRect), "", BUTTON_FONT_SIZE,
                           TextAnchor::MIDDLE_CENTER);

    auto* tile = go.AddComponent<NimbrelMapRectangle>();
    tile->SetImages(preview, bar, {border}, glow);
    tile->SetText(title);
    tile->SetTextColors(TILE_TEXT_INACTIVE, LABEL_COLOR);
    tile->SetTitleRectangleColors(TILE_BAR_INACTIVE, BUTTON_COLOR);
    tile->SetAudioClips(AudioAssets::Clip("tile_hover.wav"), AudioAssets::Clip("tile_click.wav"));
    tile->SetClickEffectCurve(PulseCurve());
    go.AddComponent<NimbrelNavigationElement>()->Base = tile;
    return tile;
}

// The manager and canvas sit on the root, the window on a child, so hiding the window leaves the
// manager's object active. Positions are measured from the panel's centre: with a panel of 1300 by
// 640 the edges lie at 650 and 320 either way.
MessageWindowManager* WidgetContent::CreateMessageWindowRig() {
    ConstructionScope scope;
    GameObject* root = GameObject::CreateWith<RectTransform>("MessageWindowManager");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortOrder(MESSAGE_WINDOW_SORT_ORDER);
    auto* scaler = root->AddComponent<CanvasScaler>();

    // The backdrop takes every pointer ray, so nothing under the window can be worked while it is open.
    RectTransform* windowRect = UiBuilders::CreateStretched("Default Message Window", root->GetTransform());
    UiBuilders::AddImage(windowRect, nullptr, BACKDROP_COLOR, true);
    RectTransform* panel = UiBuilders::CreateRect("Panel", windowRect, WINDOW_SIZE);
    UiBuilders::AddImage(panel, UiBuilders::LoadSprite("panel_rounded", PANEL_BORDER), PANEL_COLOR, true);

    RectTransform* header =
        UiBuilders::CreateRect("Header", panel, {WINDOW_SIZE.x - 80, 100}, {0, WINDOW_SIZE.y / 2 - 80});
    Text* title = AddLabel(UiBuilders::CreateStretched("Title", header), "", TITLE_FONT_SIZE,
                           TextAnchor::MIDDLE_CENTER);
    RectTransform* contentRect =
        UiBuilders::CreateRect("Content Image", panel, {240, 240}, {-WINDOW_SIZE.x / 2 + 180, 20});
    Image* contentImage = UiBuilders::AddImage(contentRect, nullptr, Color::White(), false);
    contentImage->SetPreserveAspect(true);
    RectTransform* messageRect =
        UiBuilders::CreateRect("Message", panel, {WINDOW_SIZE.x - 120, 220}, {0, 60});
    Text* message = AddLabel(messageRect, "", MESSAGE_FONT_SIZE, TextAnchor::MIDDLE_CENTER);

    // The S-buttons in a row, the N-button centred below them. The nodes link only among the window's own
    // buttons, so the arrow keys never leave the modal window.
    const float sRowY = -140;
    // Buttons are 110 high, so this row covers -310 to -200: 5 below the S row, which ends at
    // -195, and 10 above the panel's edge.
    const float nRowY = -255;
    // 360 plus a gap of 30 places the S-buttons at -390, 0 and 390; the outer edges at 570 stay
    // inside the panel's 650.
    const float spacing = WINDOW_BUTTON_SIZE.x + 30;
    NimbrelButton* firstS =
        CreateButton("First S Button", panel, ButtonKind::DESKTOP, WINDOW_BUTTON_SIZE, {-spacing, sRowY});
    NimbrelButton* secondS =
        CreateButton("Second S Button", panel, ButtonKind::DESKTOP, WINDOW_BUTTON_SIZE, {0, sRowY});
    NimbrelButton* thirdS =
        CreateButton("Third S Button", panel, ButtonKind::DESKTOP, WINDOW_BUTTON_SIZE, {spacing, sRowY});
    NimbrelButton* firstN =
        CreateButton("First N Button", panel, ButtonKind::DESKTOP, WINDOW_BUTTON_SIZE, {0, nRowY});
    auto node = [](NimbrelButton* b) { return NimbrelNavigationElement::Of(b); };
    node(firstS)->Right = node(secondS);
    node(secondS)->Left = node(firstS);
    node(secondS)->Right = node(thirdS);
    node(thirdS)->Left = node(secondS);
    for (NimbrelButton* s : {firstS, secondS, thirdS}) node(s)->Down = node(firstN);
    // Up from the N-button leads to the middle S-button, whichever S-button Down was pressed on.
    node(firstN)->Up = node(secondS);

    auto* window = windowRect->GetGameObject()->AddComponent<MessageWindow>();
    window->SetParts(header->GetGameObject(), title, contentImage, message);
    window->SetButtons(firstS, secondS, thirdS, firstN);
    // Done once parts and buttons are set. The backdrop's object is the one switched off, so the
    // panel and its buttons vanish with it.
    windowRect->GetGameObject()->SetActive(false);

    auto* manager = root->AddComponent<MessageWindowManager>();
    manager->SetDefaultMessageWindow(window);
    manager->SetCanvas(canvas, scaler);
    return manager;
}

void WidgetContent::CreateApplicationManagers() {
    GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    GameObject::Create("CursorManager")->AddComponent<CursorManager>();
}

}  // namespace nimbrel
