/*
 * Builds the overlay widgets in code: each Build function lays out rects under the given screen,
 * adds a controller component and hands back that component, except the version label, which
 * returns nothing. The flight, lap-time and banner builders share one shape: a holder carries the
 * controller, and the visuals are children of it, so a child can be switched off while the holder
 * stays active. Controllers receive pointers to the objects they drive, so the rects must exist
 * before the controller is configured. RegisterTemplates instead stores a builder under a name for
 * later use.
 */
#include "content/OverlayContent.h"

#include <string>

#include "content/TouchControlsContent.h"
#include "content/UiBuilders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/AdsPromo.h"
#include "screens/NotificationPanel.h"
#include "screens/OpenUrl.h"
#include "screens/PcDateAndTime.h"
#include "screens/TrackManagerUI.h"
#include "widgets/NimbrelButton.h"
#include "widgets/VersionNumberUpdate.h"

namespace nimbrel {
namespace {

constexpr float OVERLAY_FONT_SIZE = 34;
constexpr float LAP_FONT_SIZE = 48;
constexpr Color TEXT_COLOR{1, 1, 1, 1};
constexpr Color DIM_TEXT_COLOR{0.80f, 0.86f, 0.93f, 1};
constexpr Color PANEL_COLOR{0.04f, 0.06f, 0.10f, 0.55f};
constexpr Color BOX_COLOR{1, 1, 1, 0.18f};
constexpr Color MARKER_COLOR{0.30f, 0.80f, 1.0f, 1};
constexpr Color NEW_RECORD_COLOR{0.25f, 0.90f, 0.40f, 1};
constexpr Color OLD_RECORD_COLOR{1.0f, 0.35f, 0.30f, 1};
constexpr Color FRAME_COLOR{0.20f, 0.62f, 0.95f, 1.0f};
constexpr Vector2 STICK_BOX_SIZE{150, 150};
// A 26-unit marker in a 150-unit box can move (150 - 26) / 2 = 62 units from the centre before its
// edge crosses the box's edge.
constexpr Vector2 STICK_MARKER_SIZE{26, 26};
constexpr Vector2 OVERLAY_SIZE{580, 300};
// Down the left edge under the touch buttons and their controller status, a little smaller so that it ends
// above the left touch stick.
constexpr Vector2 OVERLAY_POSITION{20, -(TouchControlsContent::STATUS_ROW_BOTTOM + 10)};
// Scales the whole container, so the 580 x 300 layout takes up 522 x 270 on the canvas while the
// offsets inside it stay in unscaled units.
constexpr float OVERLAY_SCALE = 0.9f;
constexpr Vector2 BANNER_SIZE{720, 240};

// A stick box with its marker at the centre.
RectTransform* StickBox(const std::string& name, RectTransform* parent, Vector2 position,
                        RectTransform*& marker) {
    RectTransform* box = UiBuilders::CreateRect(name, parent, STICK_BOX_SIZE, position);
    UiBuilders::AddPanel(box, BOX_COLOR);
    // The marker is a child of the box, so its position is relative to the box's centre. It goes
    // back through the reference parameter because the return value is already the box.
    marker = UiBuilders::CreateRect(name + " Pointer", box, STICK_MARKER_SIZE);
    UiBuilders::AddImage(marker, "stick_knob", MARKER_COLOR);
    return box;
}

}  // namespace

void OverlayContent::RegisterTemplates() {
    // The builder captures nothing, so it remains usable after this function has returned; all it
    // needs comes from the root passed in and from constants.
    Templates::RegisterWith<RectTransform>(NOTIFICATION_PANEL_TEMPLATE, [](GameObject& root) {
        auto* rect = root.GetTransformAs<RectTransform>();
        rect->SetSizeDelta({900, 110});
        UiBuilders::AddPanel(rect, PANEL_COLOR);
        RectTransform* textRect = UiBuilders::CreateStretched("Text", rect);
        Text* text = UiBuilders::AddText(textRect, OVERLAY_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TEXT_COLOR);
        root.AddComponent<NotificationPanel>()->SetText(text);
    });
}

// Collects the pieces in a Parts struct, then adds the controller and configures it with them in
// one call. A new piece that the controller has to drive must be put into Parts before Configure.
PcDateAndTime* OverlayContent::BuildFlightOverlay(RectTransform* screen, bool shown) {
    ConstructionScope scope;
    // The key hides the container, so the component sits beside it on a holder that stays active.
    RectTransform* holder = UiBuilders::CreateStretched("PC Date And Time", screen);
    RectTransform* parent =
        UiBuilders::CreatePinned("Overlay", holder, {0, 1}, OVERLAY_SIZE, OVERLAY_POSITION);
    parent->SetLocalScale({OVERLAY_SCALE, OVERLAY_SCALE, 1});
    // The three blocks stack downwards from the container's top: the bar takes 0 to -70, the
    // warning -80 to -136 and the sticks -140 to -300, which uses up the full height of 300.
    // Making one taller means moving those below it and raising OVERLAY_SIZE.
    RectTransform* bar = UiBuilders::CreatePinned("Clock Bar", parent, {0.5f, 1}, {580, 70}, {0, 0});
    UiBuilders::AddPanel(bar, PANEL_COLOR);
    PcDateAndTime::Parts parts;
    parts.Parent = parent->GetGameObject();
    parts.Date = UiBuilders::AddText(UiBuilders::CreateRect("Date", bar, {220, 60}, {-165, 0}),
                                     OVERLAY_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TEXT_COLOR);
    parts.Time = UiBuilders::AddText(UiBuilders::CreateRect("Time", bar, {110, 60}, {0, 0}),
                                     OVERLAY_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TEXT_COLOR);
    parts.Fps = UiBuilders::AddText(UiBuilders::CreateRect("FPS", bar, {80, 60}, {105, 0}), OVERLAY_FONT_SIZE,
                                    TextAnchor::MIDDLE_RIGHT, TEXT_COLOR);
    // The label is a localised term kept apart from the number, so it is not in Parts. The number
    // is right-aligned in a box ending at 105 + 40 = 145 and the label left-aligned from 205 - 55
    // = 150, so they read as one phrase however many digits there are.
    RectTransform* fpsLabel = UiBuilders::CreateRect("FPS Label", bar, {110, 60}, {205, 0});
    UiBuilders::AddTermText(fpsLabel, "Flight Overlay/FPS", OVERLAY_FONT_SIZE, TextAnchor::MIDDLE_LEFT,
                            DIM_TEXT_COLOR);

    RectTransform* warning =
        UiBuilders::CreatePinned("Low FPS Warning", parent, {0.5f, 1}, {520, 56}, {0, -80});
    parts.LowFpsWarning = warning->GetGameObject();
    // Parts gets both the warning's object and its panel, while the text on top is fixed here and
    // not passed on.
    parts.Warning = UiBuilders::AddPanel(warning, {1, 0.62f, 0.1f, 1});
    RectTransform* warningText = UiBuilders::CreateStretched("Text", warning);
    UiBuilders::AddTermText(warningText, "Flight Overlay/Low Frame Rate", OVERLAY_FONT_SIZE,
                            TextAnchor::MIDDLE_CENTER, TEXT_COLOR);

    RectTransform* sticks =
        UiBuilders::CreatePinned("Joystick Input View", parent, {0.5f, 1}, {360, 160}, {0, -140});
    parts.JoystickInputView = sticks->GetGameObject();
    parts.LeftAnalogBox = StickBox("Left Analog Box", sticks, {-90, 0}, parts.LeftAnalogPointer);
    // The returned box is dropped, as Parts takes only the left one; both boxes have the same
    // size.
    StickBox("Right Analog Box", sticks, {90, 0}, parts.RightAnalogPointer);

    auto* overlay = holder->GetGameObject()->AddComponent<PcDateAndTime>();
    overlay->Configure(parts);
    // Switches off the container and not the holder, so a hidden overlay still has its controller
    // on an active object.
    parent->GetGameObject()->SetActive(shown);
    return overlay;
}

// The lap text sits directly under the root and the lap time inside the panel, so the panel can be
// hidden without hiding the current lap. Root, panel and both texts are passed to the controller
// separately.
TrackManagerUI* OverlayContent::BuildLapTimerOverlay(RectTransform* screen) {
    ConstructionScope scope;
    RectTransform* holder = UiBuilders::CreateStretched("Track Manager UI", screen);
    // Low between the speed and height boxes, under the centre of the view.
    RectTransform* root = UiBuilders::CreatePinned("Lap Overlay", holder, {0.5f, 0}, {900, 240}, {0, 110});
    Text* lap = UiBuilders::AddText(UiBuilders::CreateRect("Current Lap", root, {600, 70}, {0, -70}),
                                    LAP_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TEXT_COLOR);
    RectTransform* panel = UiBuilders::CreateRect("Lap Timer Panel", root, {420, 90}, {0, 40});
    UiBuilders::AddPanel(panel, PANEL_COLOR);
    RectTransform* lapTimeRect = UiBuilders::CreateStretched("Lap Time", panel);
    Text* lapTime = UiBuilders::AddText(lapTimeRect, LAP_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TEXT_COLOR);
    // The panel starts hidden, so no empty box appears before there is a lap time to show.
    panel->GetGameObject()->SetActive(false);
    auto* ui = holder->GetGameObject()->AddComponent<TrackManagerUI>();
    ui->Configure(root->GetGameObject(), lap, panel->GetGameObject(), lapTime);
    ui->SetColors(NEW_RECORD_COLOR, OLD_RECORD_COLOR);
    return ui;
}

// The picture and its link component share the child object, while the promotion controller sits
// on the holder and gets the source through its constructor. The banner is pinned to the bottom
// right corner, 90 units in and 110 up.
AdsPromo* OverlayContent::BuildBanner(RectTransform* screen, const PromoSource& source) {
    ConstructionScope scope;
    RectTransform* holder = UiBuilders::CreatePinned("Ads Promo", screen, {1, 0}, BANNER_SIZE, {-90, 110});
    RectTransform* bannerRect = UiBuilders::CreateStretched("Ad Image", holder);
    GameObject* banner = bannerRect->GetGameObject();
    // Shows nothing until a picture has arrived.
    banner->AddComponent<RawImage>()->SetEnabled(false);
    banner->AddComponent<OpenUrl>();
    auto* promo = holder->GetGameObject()->AddComponent<AdsPromo>(source);
    promo->SetBanner(banner);
    return promo;
}

void OverlayContent::BuildVersionLabel(RectTransform* screen) {
    ConstructionScope scope;
    RectTransform* rect = UiBuilders::CreatePinned("Version", screen, {0, 0}, {400, 60}, {40, 24});
    UiBuilders::AddText(rect, 30, TextAnchor::MIDDLE_LEFT, DIM_TEXT_COLOR);
    // Added after the text and on the same object; no string is set here, only the size, alignment
    // and colour.
    rect->GetGameObject()->AddComponent<VersionNumberUpdate>();
}

}  // namespace nimbrel
