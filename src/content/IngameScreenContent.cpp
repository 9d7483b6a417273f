/*
 * Builds the in-flight display under a given screen rectangle and hands its pieces to the
 * IngameScreen component that drives them. The flight data, stick view and warnings go first into
 * one Elements struct, which the component receives as soon as it is added; the lesson panels
 * follow in a separate TrainingElements struct. The small helpers create one box, row, mark or
 * gauge each, and return or write through a pointer the objects the component will need later.
 * Parts that show only at times are switched off here, so the component has to activate them.
 */
#include "content/IngameScreenContent.h"

#include <string>

#include "content/TouchControlsContent.h"
#include "content/UiBuilders.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/HideAfterSeconds.h"
#include "screens/IngameScreen.h"
#include "screens/ObjectiveMarks.h"

namespace nimbrel {
namespace {

using B = UiBuilders;

constexpr Color PANEL_COLOR{0.03f, 0.05f, 0.09f, 0.62f};
constexpr Color CAPTION_COLOR{0.72f, 0.80f, 0.90f, 1.0f};
constexpr Color VALUE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color WARNING_PANEL_COLOR{0.55f, 0.06f, 0.08f, 0.85f};
constexpr Color CORRECTION_COLOR{1.0f, 0.45f, 0.40f, 1.0f};
constexpr Color STICK_BOX_COLOR{1.0f, 1.0f, 1.0f, 0.55f};
constexpr Color STICK_POINTER_COLOR{0.35f, 0.85f, 1.0f, 1.0f};
constexpr Color GAUGE_COLOR{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color BAND_COLOR{0.19f, 0.86f, 0.11f, 0.45f};
constexpr Color MARKER_COLOR{1.0f, 0.85f, 0.20f, 1.0f};

// Boxes in the manner of a pilot's on-screen display: small, along the top and bottom edges, the centre of
// the view left to the flight path.
constexpr float EDGE = 14;
// Group's caption and value offsets are fitted to this height. With 84 the box runs from -42 to 42
// about its centre, the caption from 8 to 38 and the value from -36 to 12, so a much lower box
// would push both texts out of the panel.
constexpr float BOX_HEIGHT = 84;
constexpr float BOX_GAP = 10;
constexpr float CAPTION_FONT = 24;
constexpr float VALUE_FONT = 38;
constexpr float DIFFERENCE_FONT = 34;
// Widths fitted to the longest caption and value of the five languages.
constexpr float FPS_WIDTH = 120;
constexpr float FLIGHT_MODE_WIDTH = 220;
// The seven boxes of the top row add up to 1370, and six gaps of 10 make 1430. Widening one box
// takes room from the same row, which has to fit between the two insets when all seven are shown.
constexpr float ARM_WIDTH = 240;
constexpr float LAP_WIDTH = 130;
constexpr float RACE_TIME_WIDTH = 280;
constexpr float BEST_TIME_WIDTH = 250;
constexpr float CLOCK_WIDTH = 130;
constexpr float SPEED_WIDTH = 230;
constexpr float HEIGHT_WIDTH = 180;
// The top row keeps clear of the touch buttons in both corners, the bottom boxes of the touch sticks.
constexpr float TOP_ROW_INSET = TouchControlsContent::TOP_BUTTONS_REACH + 20;
constexpr float BOTTOM_INSET = TouchControlsContent::STICKS_REACH + 20;
// The warnings hang under the top row, above the centre third of the view.
constexpr Vector2 WARNING_SIZE{1000, 64};
// Measured from the top edge to the warning's own top. The lesson texts end at 14 + 100 + 10 + 72
// = 196, so 206 leaves 10 units under the correction.
constexpr float ARM_WARNING_TOP = 206;
// The arm warning ends at 206 + 64 = 270, so both warnings can show at once with 8 units between
// them. Move this together with the warning size.
constexpr float BOUNDS_WARNING_TOP = 278;
constexpr float WARNING_FONT = 36;
constexpr float ARM_WARNING_SECONDS = 3.0f;
// The stick view takes the lower corners, where the touch sticks are when no controller is connected.
constexpr Vector2 STICK_BOX_SIZE{150, 150};
constexpr Vector2 STICK_POINTER_SIZE{30, 30};
constexpr float STICK_VIEW_INSET = 30;
constexpr Vector2 INSTRUCTIONS_SIZE{1500, 100};
constexpr Vector2 CORRECTION_SIZE{1100, 72};
constexpr float INSTRUCTIONS_FONT = 32;
constexpr float CORRECTION_FONT = 32;
// MarkRow and the throttle and yaw panels place their contents by fixed offsets inside this size,
// from -270 to 270 across; CounterRow alone works its right edge out from the width.
constexpr Vector2 OBJECTIVE_PANEL_SIZE{540, 330};
constexpr Vector2 OBJECTIVE_PANEL_POSITION{890, 160};
constexpr float OBJECTIVE_FONT = 34;
constexpr float MARK_SIZE = 56;
// Display units per metre of the throttle gauge (heights 0..25 m) and of the side bar (-60..60 m).
constexpr float GAUGE_METRES = 25;
// 25 metres at this scale make a gauge 250 units high, which fits the 330 of the objective panel.
constexpr float GAUGE_SCALE = 10;
constexpr float SIDE_METRES = 60;
// The bar becomes 2 * 60 * 4 = 480 units wide, inside the panel's 540. A larger scale or range has
// to stay within that width.
constexpr float SIDE_SCALE = 4;
// Has to stay below SIDE_METRES, since the difference of the two is the width of each side area.
constexpr float SIDE_TARGET = 50;

// A caption over its value; placed by its parent's row unless pinned afterwards.
GameObject* Group(const std::string& name, Transform* parent, float width, const std::string& term,
                  Ref<Text>* value) {
    // The box object is the return value, for showing and hiding, while the text that changes in
    // flight goes out through the pointer, which is written without a null check.
    RectTransform* rect = B::CreateRect(name, parent, {width, BOX_HEIGHT});
    B::AddPanel(rect, PANEL_COLOR);
    // The caption is set up once from its term. The value below is created without a text, for the
    // screen component to fill.
    B::AddTermText(B::CreateRect("Caption", rect, {width - 12, 30}, {0, BOX_HEIGHT / 2 - 19}), term,
                   CAPTION_FONT, TextAnchor::MIDDLE_CENTER, CAPTION_COLOR);
    *value = B::AddText(B::CreateRect("Value", rect, {width - 12, 48}, {0, -12}), VALUE_FONT,
                        TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    return rect->GetGameObject();
}

GameObject* Warning(const std::string& name, RectTransform* parent, float top, const std::string& term) {
    // The pivot point is the middle of the top edge and y grows upwards, so the distance from the
    // top is negated: 206 becomes -206.
    RectTransform* rect = B::CreatePinned(name, parent, {0.5f, 1}, WARNING_SIZE, {0, -top});
    B::AddPanel(rect, WARNING_PANEL_COLOR);
    // The text area is 960 by 56, which keeps 20 units free at each side and 4 above and below.
    B::AddTermText(B::CreateRect("Text", rect, WARNING_SIZE - Vector2{40, 8}), term, WARNING_FONT,
                   TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    // Hidden from the start; the whole panel is switched, so the text never shows without its
    // background.
    rect->GetGameObject()->SetActive(false);
    return rect->GetGameObject();
}

// The row along the top edge between the touch buttons; it centres whichever of its boxes are shown.
RectTransform* TopRow(RectTransform* hud) {
    // The negative width counts against the stretched anchors set next: the row is as wide as the
    // display less TOP_ROW_INSET at each end. Without those anchors the size would make no sense.
    RectTransform* row = B::CreateRect("Top Row", hud, {-2 * TOP_ROW_INSET, BOX_HEIGHT}, {0, -EDGE});
    row->SetAnchors({0, 1}, {1, 1});
    row->SetPivot({0.5f, 1});
    // Set again once the anchors and pivot are in place, because the position is measured between
    // those two points.
    row->SetAnchoredPosition({0, -EDGE});
    auto* layout = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetChildAlignment(TextAnchor::UPPER_CENTER);
    layout->SetSpacing(BOX_GAP);
    // The layout only places the boxes. Letting it control or expand the children would override
    // the widths Group gave them, which are fitted to the longest texts.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    return row;
}

// A row of the objective panels: the mark and its label.
Image* MarkRow(RectTransform* panel, float y, const std::string& term, const std::shared_ptr<Sprite>& mark) {
    // The mark spans -218 to -162 and the label -140 to 220, leaving 22 units between them inside
    // the panel's 540.
    RectTransform* markRect = B::CreateRect("Mark", panel, {MARK_SIZE, MARK_SIZE}, {-190, y});
    Image* image = B::AddImage(markRect, "", ObjectiveMarks::MARK_INCOMPLETE);
    // The sprite is loaded once in BuildTraining and shared by the marks; a mark is completed
    // later by changing its own image's sprite and colour.
    image->SetSprite(mark);
    B::AddTermText(B::CreateRect("Label", panel, {360, 60}, {40, y}), term, OBJECTIVE_FONT,
                   TextAnchor::MIDDLE_LEFT, VALUE_COLOR);
    return image;
}

RectTransform* ObjectivePanel(const std::string& name, RectTransform* parent) {
    // All objective panels share one place, so only one should be active at a time. That is why
    // each starts hidden.
    RectTransform* rect = B::CreateRect(name, parent, OBJECTIVE_PANEL_SIZE, OBJECTIVE_PANEL_POSITION);
    B::AddPanel(rect, PANEL_COLOR);
    rect->GetGameObject()->SetActive(false);
    return rect;
}

// A caption with a value beside it, inside an objective panel.
Text* CounterRow(RectTransform* panel, float y, const std::string& term, float left = -240) {
    const float right = OBJECTIVE_PANEL_SIZE.x / 2 - 30;
    // The caption takes 68% of the row and the value the rest. With the default left edge of -240
    // the right edge is 240, so the caption is 326.4 wide around -76.8 and the value 153.6 wide
    // around 163.2.
    const float captionWidth = (right - left) * 0.68f;
    B::AddTermText(B::CreateRect("Caption", panel, {captionWidth, 60}, {left + captionWidth / 2, y}), term,
                   OBJECTIVE_FONT, TextAnchor::MIDDLE_LEFT, CAPTION_COLOR);
    const float valueWidth = right - left - captionWidth;
    return B::AddText(B::CreateRect("Value", panel, {valueWidth, 60}, {right - valueWidth / 2, y}),
                      VALUE_FONT, TextAnchor::MIDDLE_RIGHT, VALUE_COLOR);
}

// Band and Marker live in the gauge's metre space, so their positions and sizes are heights in
// metres. Gauge is the outer frame in display units, for switching the whole instrument at once.
struct HeightGauge {
    GameObject* Gauge;
    GameObject* Band;
    GameObject* Marker;
};

// A height gauge counting in metres from its bottom edge; its own scale makes them display units.
HeightGauge BuildHeightGauge(RectTransform* panel, const std::string& prefix, Vector2 position, float width) {
    RectTransform* gauge =
        B::CreateRect(prefix + "Gauge", panel, {width, GAUGE_METRES * GAUGE_SCALE}, position);
    B::AddImage(gauge, "", GAUGE_COLOR);
    // This child is the metre space: 25 units high and scaled by 10, it covers the 250 units of
    // the gauge exactly. A child placed at y = 10 stands 100 display units above the gauge's
    // bottom edge.
    RectTransform* units = B::CreateRect(prefix + "Metres", gauge, {width / GAUGE_SCALE, GAUGE_METRES});
    units->SetAnchors({0.5f, 0}, {0.5f, 0});
    units->SetPivot({0.5f, 0});
    units->SetAnchoredPosition({0, 0});
    units->SetLocalScale({GAUGE_SCALE, GAUGE_SCALE, 1});
    RectTransform* band = B::CreateRect(prefix + "Band", units, {width / GAUGE_SCALE, 1});
    band->SetAnchors({0.5f, 0}, {0.5f, 0});
    // With its pivot on the lower edge, the band's y is the lower limit of the allowed height and
    // its own height is the span. The 1 metre given here is a starting size.
    band->SetPivot({0.5f, 0});
    B::AddImage(band, "", BAND_COLOR);
    RectTransform* marker = B::CreateRect(prefix.empty() ? "Altitude Marker" : prefix + "Marker", units,
                                          {1.5f * width / GAUGE_SCALE, 0.5f});
    // Only the anchors go to the bottom. The marker keeps the pivot it was created with, unlike
    // the band, so the two do not line up by the same edge at equal y.
    marker->SetAnchors({0.5f, 0}, {0.5f, 0});
    B::AddImage(marker, "", MARKER_COLOR);
    return {gauge->GetGameObject(), band->GetGameObject(), marker->GetGameObject()};
}

using Training = IngameScreen::TrainingElements;

// The instruction under the top edge, and the correction under it that shows only while it applies.
void BuildLessonTexts(Training& t, RectTransform* group) {
    RectTransform* instructions =
        B::CreatePinned("Instructions", group, {0.5f, 1}, INSTRUCTIONS_SIZE, {0, -EDGE});
    B::AddPanel(instructions, PANEL_COLOR);
    t.TextTrainingInstructions =
        B::AddText(B::CreateRect("Text", instructions, INSTRUCTIONS_SIZE - Vector2{40, 8}), INSTRUCTIONS_FONT,
                   TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    // Placed by the instruction box's size: 14 + 100 + 10 puts its top 124 units down, directly
    // below the instructions.
    RectTransform* correction = B::CreatePinned("Correction", group, {0.5f, 1}, CORRECTION_SIZE,
                                                {0, -(EDGE + INSTRUCTIONS_SIZE.y + BOX_GAP)});
    B::AddPanel(correction, PANEL_COLOR);
    t.TextTrainingCorrection = B::AddText(B::CreateRect("Text", correction, CORRECTION_SIZE - Vector2{40, 8}),
                                          CORRECTION_FONT, TextAnchor::MIDDLE_CENTER, CORRECTION_COLOR);
    correction->GetGameObject()->SetActive(false);
    t.GameObjectTrainingCorrection = correction->GetGameObject();
}

// An objective panel of two marks, the upper and the lower one.
RectTransform* TwoMarkPanel(const std::string& name, RectTransform* group, const Training& t,
                            const std::string& upperTerm, Ref<Image>* upper, const std::string& lowerTerm,
                            Ref<Image>* lower) {
    // The sprite in t has to be loaded before this runs, as both rows take it at once. The two
    // images are written through pointers that the callers aim at fields of the same t.
    RectTransform* panel = ObjectivePanel(name, group);
    *upper = MarkRow(panel, 60, upperTerm, t.SpriteIncomplete);
    *lower = MarkRow(panel, -60, lowerTerm, t.SpriteIncomplete);
    return panel;
}

void BuildThrottlePanel(Training& t, RectTransform* group) {
    RectTransform* throttle = ObjectivePanel("Throttle Objective", group);
    // The outer gauge is not kept, since here it appears and disappears with its panel; the yaw
    // panel does keep it.
    const HeightGauge gauge = BuildHeightGauge(throttle, "", {-180, 0}, 60);
    t.GameObjectThrottleTrainingBoundArea = gauge.Band;
    t.GameObjectThrottleTrainingAltitudeLine = gauge.Marker;
    // The counter sits right of the gauge, under its caption.
    B::AddTermText(B::CreateRect("Caption", throttle, {340, 60}, {70, 45}), "Training Menu/Time Left",
                   OBJECTIVE_FONT, TextAnchor::MIDDLE_CENTER, CAPTION_COLOR);
    t.TextThrottleTrainingTimeLeft = B::AddText(B::CreateRect("Value", throttle, {340, 70}, {70, -35}), 60,
                                                TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    t.GameObjectTrainingThrottleObjective = throttle->GetGameObject();
}

void BuildYawPanel(Training& t, RectTransform* group) {
    RectTransform* yaw =
        TwoMarkPanel("Yaw Objective", group, t, "Training Menu/Left Turn", &t.ImageYawTrainingLeftTurn,
                     "Training Menu/Right Turn", &t.ImageYawTrainingRightTurn);
    t.GameObjectTrainingYawObjective = yaw->GetGameObject();
    // The yaw-with-throttle lesson's height cue, at the panel's right edge clear of the labels.
    const HeightGauge gauge = BuildHeightGauge(yaw, "Height ", {225, 0}, 40);
    t.GameObjectYawThrottleTrainingHeightGauge = gauge.Gauge;
    t.GameObjectYawThrottleTrainingBoundArea = gauge.Band;
    t.GameObjectYawThrottleTrainingAltitudeLine = gauge.Marker;
    // The yaw panel serves two lessons and only one needs a height, so the gauge has its own
    // switch. It shows only when the training group, the panel and the gauge are all active.
    gauge.Gauge->SetActive(false);
}

// A mark over its label, above the roll-with-throttle lesson's side bar.
Image* SideMark(const Training& t, RectTransform* panel, float x, const std::string& term) {
    RectTransform* m = B::CreateRect("Mark", panel, {MARK_SIZE, MARK_SIZE}, {x, 90});
    Image* image = B::AddImage(m, "", ObjectiveMarks::MARK_INCOMPLETE);
    image->SetSprite(t.SpriteIncomplete);
    B::AddTermText(B::CreateRect("Label", panel, {250, 50}, {x, 30}), term, 32, TextAnchor::MIDDLE_CENTER,
                   VALUE_COLOR);
    return image;
}

void BuildRollThrottlePanel(Training& t, RectTransform* group) {
    RectTransform* rollThrottle = ObjectivePanel("Roll Throttle Objective", group);
    // The bar counts in metres from its centre; the two side areas lie beyond the lesson's targets.
    RectTransform* bar = B::CreateRect("Bar", rollThrottle, {2 * SIDE_METRES * SIDE_SCALE, 70}, {0, -90});
    B::AddImage(bar, "", GAUGE_COLOR);
    // The metre space has its origin in the bar's middle, so x runs from -60 on the left to 60 on
    // the right. Heights are divided by SIDE_SCALE to cancel the scaling: 70 / 4 = 17.5 comes out
    // as 70 again.
    RectTransform* units = B::CreateRect("Metres", bar, {2 * SIDE_METRES, 70 / SIDE_SCALE});
    units->SetLocalScale({SIDE_SCALE, SIDE_SCALE, 1});
    const float sideWidth = SIDE_METRES - SIDE_TARGET;
    // With a range of 60 and a target of 50 each area is 10 metres wide around 55, covering 50 to
    // 60 on the right and -60 to -50 on the left.
    const float sideCentre = (SIDE_METRES + SIDE_TARGET) / 2;
    auto side = [&](const char* name, float x) {
        RectTransform* frame = B::CreateRect(name, units, {sideWidth, 70 / SIDE_SCALE}, {x, 0});
        return B::AddImage(frame, "", ObjectiveMarks::FRAME_OTHER);
    };
    t.ImageRollThrottleTrainingLeftSideBorder = side("Left Side", -sideCentre);
    t.ImageRollThrottleTrainingRightSideBorder = side("Right Side", sideCentre);
    // 2 metres wide, thus 8 display units, and 90 units high, so it stands out 10 units above and
    // below the bar.
    RectTransform* marker = B::CreateRect("Position Marker", units, {2.0f, 90 / SIDE_SCALE});
    B::AddImage(marker, "", MARKER_COLOR);
    t.GameObjectRollThrottleTrainingPositionLine = marker->GetGameObject();
    t.ImageRollThrottleTrainingLeftSide = SideMark(t, rollThrottle, -150, "Training Menu/Left Side");
    t.ImageRollThrottleTrainingRightSide = SideMark(t, rollThrottle, 150, "Training Menu/Right Side");
    t.GameObjectTrainingRollThrottleObjective = rollThrottle->GetGameObject();
}

void BuildTraining(IngameScreen* screen, RectTransform* parent) {
    Training t;
    // Loaded before the panels, because the marks copy the incomplete sprite while they are being
    // built.
    t.SpriteIncomplete = B::LoadSprite("mark_incomplete");
    t.SpriteComplete = B::LoadSprite("mark_complete");
    RectTransform* group = B::CreateStretched("Training", parent);
    t.GameObjectTraining = group->GetGameObject();
    BuildLessonTexts(t, group);

    t.GameObjectTrainingArmObjective =
        TwoMarkPanel("Arm Objective", group, t, "Ingame Menu/Armed", &t.ImageArmTrainingArmed,
                     "Ingame Menu/Disarmed", &t.ImageArmTrainingDisarmed)
            ->GetGameObject();
    BuildThrottlePanel(t, group);
    BuildYawPanel(t, group);
    t.GameObjectTrainingPitchObjective =
        TwoMarkPanel("Pitch Objective", group, t, "Training Menu/Front Flip", &t.ImagePitchTrainingFrontFlip,
                     "Training Menu/Back Flip", &t.ImagePitchTrainingBackFlip)
            ->GetGameObject();

    RectTransform* pitchThrottle = ObjectivePanel("Pitch Throttle Objective", group);
    t.TextPitchThrottleTrainingDistanceLeft = CounterRow(pitchThrottle, 0, "Training Menu/Distance Left");
    t.GameObjectTrainingPitchThrottleObjective = pitchThrottle->GetGameObject();

    t.GameObjectTrainingRollObjective =
        TwoMarkPanel("Roll Objective", group, t, "Training Menu/Left Roll", &t.ImageRollTrainingLeftRoll,
                     "Training Menu/Right Roll", &t.ImageRollTrainingRightRoll)
            ->GetGameObject();
    BuildRollThrottlePanel(t, group);

    RectTransform* modes = ObjectivePanel("Flight Modes Objective", group);
    t.TextFlightModesTrainingFlightMode = CounterRow(modes, 60, "Training Menu/Flight Mode");
    t.TextFlightModesTrainingTimeLeft = CounterRow(modes, -60, "Training Menu/Time Left");
    t.GameObjectTrainingFlightModesObjective = modes->GetGameObject();

    // A second switch over the panels' own: activating a single objective shows nothing until this
    // group is active too.
    group->GetGameObject()->SetActive(false);
    // Comes last, when the builders above have filled in their fields of t.
    screen->SetTrainingElements(t);
}

void BuildFlightData(IngameScreen::Elements& e, RectTransform* hud) {
    RectTransform* top = TopRow(hud);
    // The boxes are created in the order they stand in the row, from left to right.
    e.GameObjectFPS = Group("FPS", top, FPS_WIDTH, "Ingame Menu/FPS", &e.TextAverageFramePerSeconds);
    e.GameObjectFlightMode =
        Group("Flight Mode", top, FLIGHT_MODE_WIDTH, "Ingame Menu/Flight Mode", &e.TextFlightMode);
    e.GameObjectArmStatus = Group("Arm Status", top, ARM_WIDTH, "Ingame Menu/Arm State", &e.TextArmStatus);
    e.GameObjectLapCount = Group("Lap Count", top, LAP_WIDTH, "Ingame Menu/Lap", &e.TextLapCount);
    e.GameObjectLapTime = Group("Lap Time", top, RACE_TIME_WIDTH, "Ingame Menu/Race Time", &e.TextLapTime);
    e.GameObjectBestLap =
        Group("Best Lap", top, BEST_TIME_WIDTH, "Ingame Menu/Best Time", &e.TextBestLaptTime);
    e.GameObjectCurrentTime =
        Group("Current Time", top, CLOCK_WIDTH, "Ingame Menu/Time", &e.TextCurrentDateTime);
    // Under the best time; a text of its own, so the row's layout leaves it alone.
    e.TextLapDifferenceTime =
        B::AddText(B::CreateRect("Difference", e.GameObjectBestLap->GetTransform(), {BEST_TIME_WIDTH, 44},
                                 {0, -(BOX_HEIGHT / 2 + 26)}),
                   DIFFERENCE_FONT, TextAnchor::MIDDLE_CENTER, IngameScreen::DIFFERENCE_FASTER);
    // Only the text component is switched off here. As a child of the best time's box, the text
    // also stays hidden for as long as that box is inactive.
    e.TextLapDifferenceTime->SetEnabled(false);
    for (const Ref<GameObject>& go : {e.GameObjectLapCount, e.GameObjectLapTime, e.GameObjectBestLap})
        go->SetActive(false);

    // Speed and height low on either side, beside the touch sticks, the gate ahead between them.
    e.GameObjectVelocity = Group("Velocity", hud, SPEED_WIDTH, "Ingame Menu/Speed", &e.TextVelocity);
    // These two hang directly under the display instead of the top row, so no layout group moves
    // them and the pinning below holds.
    e.GameObjectAltitude = Group("Altitude", hud, HEIGHT_WIDTH, "Ingame Menu/Altitude", &e.TextAltitude);
    auto pin = [](GameObject* go, Vector2 anchor, Vector2 position) {
        auto* rect = go->GetTransformAs<RectTransform>();
        // One point serves as anchor and pivot, so the box's own corner is measured from the same
        // corner of the display. Hence the right-hand box needs a negative x to move inwards.
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(anchor);
        rect->SetAnchoredPosition(position);
    };
    pin(e.GameObjectVelocity.Get(), {0, 0}, {BOTTOM_INSET, EDGE});
    pin(e.GameObjectAltitude.Get(), {1, 0}, {-BOTTOM_INSET, EDGE});
}

void BuildStickView(IngameScreen::Elements& e, RectTransform* hud) {
    // The width of 0 is relative to the anchors below, which stretch the strip over the full width
    // of the display.
    RectTransform* view = B::CreateRect("Joystick View", hud, {0, STICK_BOX_SIZE.y});
    view->SetAnchors({0, 0}, {1, 0});
    view->SetPivot({0.5f, 0});
    view->SetAnchoredPosition({0, STICK_VIEW_INSET});
    e.GameObjectJoystickView = view->GetGameObject();
    // Both fields name the same object, so switching either one off hides both sticks.
    e.GameObjectJoystickMovement = view->GetGameObject();
    auto stick = [&](const char* name, float side, Ref<RectTransform>* pointer) {
        // Side is -1 for left and 1 for right. Left gives anchor x 0 and an offset of +30, right
        // gives anchor x 1 and -30, so both boxes move inwards from their edge.
        const Vector2 anchor{side < 0 ? 0.0f : 1.0f, 0.5f};
        RectTransform* box =
            B::CreatePinned(name, view, anchor, STICK_BOX_SIZE, {-side * STICK_VIEW_INSET, 0});
        B::AddPanel(box, PANEL_COLOR);
        B::AddImage(B::CreateRect("Frame", box, STICK_BOX_SIZE), "stick_base", STICK_BOX_COLOR)
            ->SetPreserveAspect(true);
        // A child of the box, so its position is counted from the box and not from the display.
        RectTransform* knob = B::CreateRect("Pointer", box, STICK_POINTER_SIZE);
        B::AddImage(knob, "stick_knob", STICK_POINTER_COLOR);
        *pointer = knob;
        return box;
    };
    // Only the left box is kept; both boxes have the same size, so one is enough to measure the
    // pointers' travel.
    e.LeftAnalogBox = stick("Left Stick", -1, &e.LeftAnalogPointer);
    stick("Right Stick", 1, &e.RightAnalogPointer);
    view->GetGameObject()->SetActive(false);
}

}  // namespace

IngameScreen* IngameScreenContent::Build(RectTransform* screenRect) {
    // The display's objects are built first: the component reads its stick geometry when it starts.
    IngameScreen::Elements e;
    RectTransform* hud = B::CreateStretched("HUD", screenRect);
    BuildFlightData(e, hud);
    BuildStickView(e, hud);
    e.GameObjectArmWarning = Warning("Arm Warning", hud, ARM_WARNING_TOP, "Ingame Menu/Arm Refused");
    // The timer belongs to this warning alone. The bounds warning below gets none and stays up
    // until it is switched off.
    e.GameObjectArmWarning->AddComponent<HideAfterSeconds>()->SetSeconds(ARM_WARNING_SECONDS);
    e.GameObjectOutsideBounds =
        Warning("Outside Bounds", hud, BOUNDS_WARNING_TOP, "Ingame Menu/Outside Bounds");

    // The component goes on the screen's own object, not on the HUD child, so hiding parts of the
    // display leaves it running. The elements follow immediately, before the lesson panels, which
    // need the component to exist. A second call on the same rectangle would build a second
    // display, as nothing looks for an earlier one.
    auto* screen = screenRect->GetGameObject()->AddComponent<IngameScreen>();
    screen->SetElements(e);
    BuildTraining(screen, hud);
    return screen;
}

}  // namespace nimbrel
