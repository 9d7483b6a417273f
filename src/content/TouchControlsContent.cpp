/*
 * Builds the on-screen flight controls and two pieces usable under other parents: the controller
 * status row and the back button. The templates at the top lay out one stick or one round button
 * and attach the behaviour class given as the template argument, so the controls differ only in
 * class, icon and place. BuildFlightControls puts them all under one holder, which it returns
 * switched off along with the parts a caller needs. Touch handling and state changes belong to the
 * attached components; this code only creates and connects them.
 */
#include "content/TouchControlsContent.h"

#include <map>
#include <memory>

#include "content/UiBuilders.h"
#include "content/WidgetContent.h"
#include "controls/ArmButtonMobile.h"
#include "controls/BackButtonMobile.h"
#include "controls/FlightModeButtonMobile.h"
#include "controls/JoystickConnectedStatus.h"
#include "controls/LeftJoystick.h"
#include "controls/PauseButtonMobile.h"
#include "controls/ResetButtonMobile.h"
#include "controls/RightJoystick.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/AssetPath.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {
namespace {

// See-through enough to fly through, solid enough to find with a thumb.
constexpr Color STICK_BASE_COLOR{1.0f, 1.0f, 1.0f, 0.40f};
// A faint shade under the ring keeps it readable over bright ground and sky.
constexpr Color STICK_SHADE_COLOR{0.0f, 0.0f, 0.0f, 0.18f};
constexpr Color KNOB_COLOR{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Color BUTTON_BACK_COLOR{0.05f, 0.08f, 0.12f, 0.55f};
constexpr Color ICON_INACTIVE{1.0f, 1.0f, 1.0f, 0.90f};
constexpr Color ICON_ACTIVE{0.35f, 0.75f, 1.0f, 1.0f};
constexpr Color ICON_HOVER{0.75f, 0.90f, 1.0f, 1.0f};
constexpr Color STATUS_FULL{1.0f, 1.0f, 1.0f, 1.0f};
// The status icon pulses between these two, which differ only in alpha, so its hue stays the same.
constexpr Color STATUS_HALF{1.0f, 1.0f, 1.0f, 0.45f};
constexpr Color CAPTION_COLOR{1.0f, 1.0f, 1.0f, 0.95f};
constexpr float STATUS_PULSE_SECONDS = 1.6f;
// Side of the icon as a share of the button's side, which leaves a margin of 21 % of the plate
// around it.
constexpr float ICON_FRACTION = 0.58f;
constexpr float CAPTION_FONT_SIZE = 36;
constexpr Vector4 PANEL_BORDER{16, 16, 16, 16};

Image* AddImage(RectTransform* rect, const std::string& sprite, Color color, bool raycastTarget) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetSprite(UiBuilders::LoadSprite(sprite));
    image->SetColor(color);
    // Decides whether the image catches touches. Decorations pass false so that they don't take
    // them from the control they lie on.
    image->SetRaycastTarget(raycastTarget);
    // Keeps the sprite's proportions when the rectangle has another shape.
    image->SetPreserveAspect(true);
    return image;
}

// The dark rounded plate under a touch button; it takes the touches.
Image* AddButtonBack(RectTransform* rect) {
    return UiBuilders::AddImage(rect, UiBuilders::LoadSprite("panel_rounded", PANEL_BORDER),
                                BUTTON_BACK_COLOR, true);
}

// A stick area anchored to a lower corner: the base ring (which also takes touches beside the knob), the
// centre mark and the knob.
template <class Stick>
Stick* CreateStick(const std::string& name, RectTransform* parent, Canvas* canvas, float side) {
    // side must be -1 for left or 1 for right: its sign picks the corner and its value also
    // multiplies the horizontal offset, so any other size would move the stick.
    RectTransform* area = UiBuilders::CreateRect(name, parent, TouchControlsContent::STICK_AREA_SIZE);
    const Vector2 anchor{side < 0 ? 0.0f : 1.0f, 0.0f};
    area->SetAnchors(anchor, anchor);
    const Vector2 half = TouchControlsContent::STICK_AREA_SIZE * 0.5f;
    // The offset points inwards from the corner. With side -1 the anchor is the lower left and x
    // is positive; with side 1 it is the lower right and x is negative. Half the area is added
    // because the position is that of the centre, so the inset is measured to the edge.
    area->SetAnchoredPosition({-side * (TouchControlsContent::STICK_AREA_INSET.x + half.x),
                               TouchControlsContent::STICK_AREA_INSET.y + half.y});
    // The shade reuses the knob sprite, stretched over the whole area, and lets touches through.
    RectTransform* shade = UiBuilders::CreateStretched("Shade", area);
    AddImage(shade, "stick_knob", STICK_SHADE_COLOR, false);
    AddImage(area, "stick_base", STICK_BASE_COLOR, true);
    // Has no size and no image: it serves only as a position given to the stick.
    RectTransform* center = UiBuilders::CreateRect("Center", area, {0, 0});
    RectTransform* knob = UiBuilders::CreateRect(
        "Knob", area, {TouchControlsContent::KNOB_SIZE, TouchControlsContent::KNOB_SIZE});
    AddImage(knob, "stick_knob", KNOB_COLOR, true);
    // The stick component sits on the same object as the base ring, whose image is a touch target.
    // Any class used here must offer SetReferences with these three arguments.
    Stick* stick = area->GetGameObject()->AddComponent<Stick>();
    stick->SetReferences(canvas, knob, center);
    return stick;
}

// A round touch button: a dark disc under a white icon that takes the button's colours.
template <class Forwarder>
Forwarder* CreateIconButton(const std::string& name, RectTransform* parent, const std::string& icon,
                            Vector2 anchor, Vector2 position) {
    const float size = TouchControlsContent::BUTTON_SIZE;
    RectTransform* rect = UiBuilders::CreateRect(name, parent, {size, size}, position);
    // Both anchors are the same point, so the button keeps its size on any screen and only follows
    // its corner.
    rect->SetAnchors(anchor, anchor);
    AddButtonBack(rect);
    Image* iconImage =
        AddImage(UiBuilders::CreateRect("Icon", rect, {size * ICON_FRACTION, size * ICON_FRACTION}), icon,
                 ICON_INACTIVE, false);
    auto* button = rect->GetGameObject()->AddComponent<NimbrelMIconButton>();
    // The button recolours the icon alone; the plate keeps its dark colour in every state.
    button->SetImage(iconImage);
    button->SetColors(ICON_INACTIVE, ICON_ACTIVE, ICON_HOVER);
    // The forwarder shares the object with the button it is tied to. Any class used here must
    // offer SetButton.
    Forwarder* forwarder = rect->GetGameObject()->AddComponent<Forwarder>();
    forwarder->SetButton(button);
    return forwarder;
}

}  // namespace

TouchControlsContent::FlightControls TouchControlsContent::BuildFlightControls(RectTransform* screen) {
    FlightControls controls;
    // The holder covers the whole screen, so the corner anchors of its children are the corners of
    // the screen, and one switch shows or hides all the controls.
    GameObject* holder = GameObject::CreateWith<RectTransform>("UI Joystick", screen);
    holder->GetTransformAs<RectTransform>()->StretchToParent();
    auto* root = holder->GetTransformAs<RectTransform>();
    Canvas* canvas = screen->GetCanvas();
    controls.Holder = holder;
    controls.Left = CreateStick<LeftJoystick>("Left Joystick", root, canvas, -1);
    controls.Right = CreateStick<RightJoystick>("Right Joystick", root, canvas, 1);

    const Vector2 topLeft{0, 1}, topRight{1, 1};
    // Centre of the outermost button, chosen so that its outer edge lines up with the outer edge
    // of the stick area below. The right side uses the same distance with the sign turned.
    const float x0 = STICK_AREA_INSET.x + BUTTON_SIZE * 0.5f;
    // Positions count from the upper corners, where down is negative. Arm and pause are outermost;
    // flight mode and reset sit one step further in.
    CreateIconButton<ArmButtonMobile>("Arm Button", root, "icon_arm", topLeft, {x0, -BUTTON_TOP_INSET});
    CreateIconButton<FlightModeButtonMobile>("Flight Mode Button", root, "icon_flight_mode", topLeft,
                                             {x0 + BUTTON_STEP, -BUTTON_TOP_INSET});
    CreateIconButton<PauseButtonMobile>("Pause Button", root, "icon_pause", topRight,
                                        {-x0, -BUTTON_TOP_INSET});
    CreateIconButton<ResetButtonMobile>("Reset Button", root, "icon_reset", topRight,
                                        {-x0 - BUTTON_STEP, -BUTTON_TOP_INSET});
    RectTransform* statusRow = UiBuilders::CreateRect("Controller Status", root, STATUS_ROW_SIZE);
    statusRow->SetAnchors(topLeft, topLeft);
    // STATUS_ROW_BOTTOM is measured down from the top of the screen to the row's lower edge, so
    // half the height is taken off to reach the centre. A row 100 high with its bottom 300 down
    // would be centred at -250.
    statusRow->SetAnchoredPosition(
        {STICK_AREA_INSET.x + STATUS_ROW_SIZE.x * 0.5f, -(STATUS_ROW_BOTTOM - STATUS_ROW_SIZE.y * 0.5f)});
    // The empty position is zero, which leaves the status at the default place within its row.
    controls.Status = CreateConnectionStatus(statusRow, {});
    // Done last, after everything is attached. The sticks and the status lie under the holder too,
    // so nothing shows until the holder is activated.
    holder->SetActive(false);
    return controls;
}

JoystickConnectedStatus* TouchControlsContent::CreateConnectionStatus(Transform* parent, Vector2 position) {
    // The row is 520 wide, with the icon against its left end and the caption against its right.
    // For a button size of 100, the icon would cover 0 to 70 and the caption 80 to 520, leaving a
    // gap of 10.
    RectTransform* row = UiBuilders::CreateRect("Connection Status", parent, {520, BUTTON_SIZE}, position);
    RectTransform* iconRect = UiBuilders::CreateRect("Icon", row, {BUTTON_SIZE * 0.7f, BUTTON_SIZE * 0.7f});
    iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    iconRect->SetAnchoredPosition({BUTTON_SIZE * 0.35f, 0});
    // The row starts out as disconnected, in both icon and term, so the two agree before the
    // status component first changes them.
    Image* icon = AddImage(iconRect, "icon_controller_off", STATUS_FULL, false);
    RectTransform* captionRect =
        UiBuilders::CreateRect("Caption", row, {520 - BUTTON_SIZE * 0.8f, BUTTON_SIZE});
    captionRect->SetAnchors({1, 0.5f}, {1, 0.5f});
    captionRect->SetAnchoredPosition({-(520 - BUTTON_SIZE * 0.8f) * 0.5f, 0});
    // The text is created without content; the Localize added to the same object holds its term.
    UiBuilders::AddText(captionRect, CAPTION_FONT_SIZE, TextAnchor::MIDDLE_LEFT, CAPTION_COLOR);
    Localize* localize = captionRect->GetGameObject()->AddComponent<Localize>();
    localize->SetTerm("Joystick Calibration/Disconnected");

    auto* status = row->GetGameObject()->AddComponent<JoystickConnectedStatus>();
    status->SetImage(icon);
    // Connected comes first and disconnected second, here and in the terms below. Turning round
    // just one pair would make the icon contradict the caption.
    status->SetSprites(UiBuilders::LoadSprite("icon_controller"),
                       UiBuilders::LoadSprite("icon_controller_off"));
    status->SetLocalize(localize);
    status->SetTerms("Joystick Calibration/Connected", "Joystick Calibration/Disconnected");
    status->SetPulse(STATUS_FULL, STATUS_HALF, STATUS_PULSE_SECONDS, WidgetContent::PulseCurve());
    return status;
}

BackButtonMobile* TouchControlsContent::CreateBackButton(Transform* parent, Vector2 position) {
    RectTransform* rect = UiBuilders::CreateRect("Back Button", parent, {300, BUTTON_SIZE}, position);
    // The plate gives the button a touch area of its full 300 width, not just the size of the
    // word.
    AddButtonBack(rect);
    RectTransform* labelRect = UiBuilders::CreateStretched("Label", rect);
    // The label is stretched over the plate and centred, so a longer translation spreads evenly to
    // both sides. At 44 it is larger than the status caption.
    Text* label = UiBuilders::AddTermText(labelRect, "Ingame Menu/Back", CAPTION_FONT_SIZE + 8,
                                          TextAnchor::MIDDLE_CENTER, ICON_INACTIVE);
    auto* button = rect->GetGameObject()->AddComponent<NimbrelMReturnButton>();
    // This button is given a text where the round ones are given an image, so the three state
    // colours go to the word.
    button->SetText(label);
    button->SetColors(ICON_INACTIVE, ICON_ACTIVE, ICON_HOVER);
    auto* forwarder = rect->GetGameObject()->AddComponent<BackButtonMobile>();
    forwarder->SetButton(button);
    return forwarder;
}

}  // namespace nimbrel
