#include "content/IngameScreenContent.h"

#include <string>

#include "content/UiBuilders.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/HideAfterSeconds.h"
#include "screens/IngameScreen.h"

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

constexpr Vector2 GROUP_SIZE{270, 112};
constexpr float GROUP_STEP = 295;
constexpr float CAPTION_FONT = 30;
constexpr float VALUE_FONT = 48;
constexpr float FLIGHT_ROW_Y = 462;
constexpr float RACE_ROW_Y = 330;
constexpr float BOTTOM_ROW_Y = -468;
constexpr float STICK_VIEW_Y = -300;
constexpr Vector2 STICK_BOX_SIZE{170, 170};
constexpr Vector2 STICK_POINTER_SIZE{34, 34};
constexpr float WARNING_FONT = 46;
constexpr float ARM_WARNING_SECONDS = 3.0f;
constexpr Vector2 OBJECTIVE_PANEL_SIZE{540, 330};
constexpr Vector2 OBJECTIVE_PANEL_POSITION{890, 160};
constexpr float OBJECTIVE_FONT = 34;
constexpr float MARK_SIZE = 56;
// Display units per metre of the throttle gauge (heights 0..25 m) and of the side bar (-60..60 m).
constexpr float GAUGE_METRES = 25;
constexpr float GAUGE_SCALE = 10;
constexpr float SIDE_METRES = 60;
constexpr float SIDE_SCALE = 4;
constexpr float SIDE_TARGET = 50;

GameObject* Group(const std::string& name, RectTransform* parent, Vector2 position, const std::string& term,
                  Text** value, Vector2 size = GROUP_SIZE) {
    RectTransform* rect = B::CreateRect(name, parent, size, position);
    B::AddPanel(rect, PANEL_COLOR);
    B::AddTermText(B::CreateRect("Caption", rect, {size.x - 20, 36}, {0, size.y / 2 - 26}), term,
                   CAPTION_FONT, TextAnchor::MIDDLE_CENTER, CAPTION_COLOR);
    *value = B::AddText(B::CreateRect("Value", rect, {size.x - 20, 60}, {0, -16}), VALUE_FONT,
                        TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    return rect->GetGameObject();
}

GameObject* Warning(const std::string& name, RectTransform* parent, float y, const std::string& term) {
    RectTransform* rect = B::CreateRect(name, parent, {1000, 110}, {0, y});
    B::AddPanel(rect, WARNING_PANEL_COLOR);
    B::AddTermText(B::CreateRect("Text", rect, {960, 100}), term, WARNING_FONT, TextAnchor::MIDDLE_CENTER,
                   VALUE_COLOR);
    rect->GetGameObject()->SetActive(false);
    return rect->GetGameObject();
}

// A row of the objective panels: the mark and its label.
Image* MarkRow(RectTransform* panel, float y, const std::string& term, const std::shared_ptr<Sprite>& mark) {
    RectTransform* markRect = B::CreateRect("Mark", panel, {MARK_SIZE, MARK_SIZE}, {-190, y});
    Image* image = B::AddImage(markRect, "", IngameScreen::MARK_INCOMPLETE);
    image->SetSprite(mark);
    B::AddTermText(B::CreateRect("Label", panel, {360, 60}, {40, y}), term, OBJECTIVE_FONT,
                   TextAnchor::MIDDLE_LEFT, VALUE_COLOR);
    return image;
}

RectTransform* ObjectivePanel(const std::string& name, RectTransform* parent) {
    RectTransform* rect = B::CreateRect(name, parent, OBJECTIVE_PANEL_SIZE, OBJECTIVE_PANEL_POSITION);
    B::AddPanel(rect, PANEL_COLOR);
    rect->GetGameObject()->SetActive(false);
    return rect;
}

// A caption with a value beside it, inside an objective panel.
Text* CounterRow(RectTransform* panel, float y, const std::string& term, float left = -240) {
    const float right = OBJECTIVE_PANEL_SIZE.x / 2 - 30;
    const float captionWidth = (right - left) * 0.68f;
    B::AddTermText(B::CreateRect("Caption", panel, {captionWidth, 60}, {left + captionWidth / 2, y}), term,
                   OBJECTIVE_FONT, TextAnchor::MIDDLE_LEFT, CAPTION_COLOR);
    const float valueWidth = right - left - captionWidth;
    return B::AddText(B::CreateRect("Value", panel, {valueWidth, 60}, {right - valueWidth / 2, y}),
                      VALUE_FONT, TextAnchor::MIDDLE_RIGHT, VALUE_COLOR);
}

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
    RectTransform* units = B::CreateRect(prefix + "Metres", gauge, {width / GAUGE_SCALE, GAUGE_METRES});
    units->SetAnchors({0.5f, 0}, {0.5f, 0});
    units->SetPivot({0.5f, 0});
    units->SetAnchoredPosition({0, 0});
    units->SetLocalScale({GAUGE_SCALE, GAUGE_SCALE, 1});
    RectTransform* band = B::CreateRect(prefix + "Band", units, {width / GAUGE_SCALE, 1});
    band->SetAnchors({0.5f, 0}, {0.5f, 0});
    band->SetPivot({0.5f, 0});
    B::AddImage(band, "", BAND_COLOR);
    RectTransform* marker = B::CreateRect(prefix.empty() ? "Altitude Marker" : prefix + "Marker", units,
                                          {1.5f * width / GAUGE_SCALE, 0.5f});
    marker->SetAnchors({0.5f, 0}, {0.5f, 0});
    B::AddImage(marker, "", MARKER_COLOR);
    return {gauge->GetGameObject(), band->GetGameObject(), marker->GetGameObject()};
}

void BuildTraining(IngameScreen* screen, RectTransform* parent) {
    IngameScreen::TrainingElements t;
    t.SpriteIncomplete = B::LoadSprite("mark_incomplete");
    t.SpriteComplete = B::LoadSprite("mark_complete");
    RectTransform* group = B::CreateRect("Training", parent, {0, 0});
    group->StretchToParent();
    t.GameObjectTraining = group->GetGameObject();

    RectTransform* instructions = B::CreateRect("Instructions", group, {1500, 110}, {0, 455});
    B::AddPanel(instructions, PANEL_COLOR);
    t.TextTrainingInstructions = B::AddText(B::CreateRect("Text", instructions, {1460, 100}), 42,
                                            TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    RectTransform* correction = B::CreateRect("Correction", group, {1100, 90}, {0, 340});
    B::AddPanel(correction, PANEL_COLOR);
    t.TextTrainingCorrection = B::AddText(B::CreateRect("Text", correction, {1060, 80}), 40,
                                          TextAnchor::MIDDLE_CENTER, CORRECTION_COLOR);
    correction->GetGameObject()->SetActive(false);
    t.GameObjectTrainingCorrection = correction->GetGameObject();

    RectTransform* arm = ObjectivePanel("Arm Objective", group);
    t.ImageArmTrainingArmed = MarkRow(arm, 60, "Ingame Menu/Armed", t.SpriteIncomplete);
    t.ImageArmTrainingDisarmed = MarkRow(arm, -60, "Ingame Menu/Disarmed", t.SpriteIncomplete);
    t.GameObjectTrainingArmObjective = arm->GetGameObject();

    RectTransform* throttle = ObjectivePanel("Throttle Objective", group);
    {
        const HeightGauge gauge = BuildHeightGauge(throttle, "", {-180, 0}, 60);
        t.GameObjectThrottleTrainingBoundArea = gauge.Band;
        t.GameObjectThrottleTrainingAltitudeLine = gauge.Marker;
        // The counter sits right of the gauge, under its caption.
        B::AddTermText(B::CreateRect("Caption", throttle, {340, 60}, {70, 45}), "Training Menu/Time Left",
                       OBJECTIVE_FONT, TextAnchor::MIDDLE_CENTER, CAPTION_COLOR);
        t.TextThrottleTrainingTimeLeft = B::AddText(B::CreateRect("Value", throttle, {340, 70}, {70, -35}),
                                                    60, TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
    }
    t.GameObjectTrainingThrottleObjective = throttle->GetGameObject();

    RectTransform* yaw = ObjectivePanel("Yaw Objective", group);
    t.ImageYawTrainingLeftTurn = MarkRow(yaw, 60, "Training Menu/Left Turn", t.SpriteIncomplete);
    t.ImageYawTrainingRightTurn = MarkRow(yaw, -60, "Training Menu/Right Turn", t.SpriteIncomplete);
    t.GameObjectTrainingYawObjective = yaw->GetGameObject();
    {
        // The yaw-with-throttle lesson's height cue, at the panel's right edge clear of the labels.
        const HeightGauge gauge = BuildHeightGauge(yaw, "Height ", {225, 0}, 40);
        t.GameObjectYawThrottleTrainingHeightGauge = gauge.Gauge;
        t.GameObjectYawThrottleTrainingBoundArea = gauge.Band;
        t.GameObjectYawThrottleTrainingAltitudeLine = gauge.Marker;
        gauge.Gauge->SetActive(false);
    }

    RectTransform* pitch = ObjectivePanel("Pitch Objective", group);
    t.ImagePitchTrainingFrontFlip = MarkRow(pitch, 60, "Training Menu/Front Flip", t.SpriteIncomplete);
    t.ImagePitchTrainingBackFlip = MarkRow(pitch, -60, "Training Menu/Back Flip", t.SpriteIncomplete);
    t.GameObjectTrainingPitchObjective = pitch->GetGameObject();

    RectTransform* pitchThrottle = ObjectivePanel("Pitch Throttle Objective", group);
    t.TextPitchThrottleTrainingDistanceLeft = CounterRow(pitchThrottle, 0, "Training Menu/Distance Left");
    t.GameObjectTrainingPitchThrottleObjective = pitchThrottle->GetGameObject();

    RectTransform* roll = ObjectivePanel("Roll Objective", group);
    t.ImageRollTrainingLeftRoll = MarkRow(roll, 60, "Training Menu/Left Roll", t.SpriteIncomplete);
    t.ImageRollTrainingRightRoll = MarkRow(roll, -60, "Training Menu/Right Roll", t.SpriteIncomplete);
    t.GameObjectTrainingRollObjective = roll->GetGameObject();

    RectTransform* rollThrottle = ObjectivePanel("Roll Throttle Objective", group);
    {
        // The bar counts in metres from its centre; the two side areas lie beyond the lesson's targets.
        RectTransform* bar = B::CreateRect("Bar", rollThrottle, {2 * SIDE_METRES * SIDE_SCALE, 70}, {0, -90});
        B::AddImage(bar, "", GAUGE_COLOR);
        RectTransform* units = B::CreateRect("Metres", bar, {2 * SIDE_METRES, 70 / SIDE_SCALE});
        units->SetLocalScale({SIDE_SCALE, SIDE_SCALE, 1});
        const float sideWidth = SIDE_METRES - SIDE_TARGET;
        const float sideCentre = (SIDE_METRES + SIDE_TARGET) / 2;
        auto side = [&](const char* name, float x) {
            RectTransform* frame = B::CreateRect(name, units, {sideWidth, 70 / SIDE_SCALE}, {x, 0});
            return B::AddImage(frame, "", IngameScreen::FRAME_OTHER);
        };
        t.ImageRollThrottleTrainingLeftSideBorder = side("Left Side", -sideCentre);
        t.ImageRollThrottleTrainingRightSideBorder = side("Right Side", sideCentre);
        RectTransform* marker = B::CreateRect("Position Marker", units, {2.0f, 90 / SIDE_SCALE});
        B::AddImage(marker, "", MARKER_COLOR);
        t.GameObjectRollThrottleTrainingPositionLine = marker->GetGameObject();
        auto mark = [&](float x, const std::string& term) {
            RectTransform* m = B::CreateRect("Mark", rollThrottle, {MARK_SIZE, MARK_SIZE}, {x, 90});
            Image* image = B::AddImage(m, "", IngameScreen::MARK_INCOMPLETE);
            image->SetSprite(t.SpriteIncomplete);
            B::AddTermText(B::CreateRect("Label", rollThrottle, {250, 50}, {x, 30}), term, 32,
                           TextAnchor::MIDDLE_CENTER, VALUE_COLOR);
            return image;
        };
        t.ImageRollThrottleTrainingLeftSide = mark(-150, "Training Menu/Left Side");
        t.ImageRollThrottleTrainingRightSide = mark(150, "Training Menu/Right Side");
    }
    t.GameObjectTrainingRollThrottleObjective = rollThrottle->GetGameObject();

    RectTransform* modes = ObjectivePanel("Flight Modes Objective", group);
    t.TextFlightModesTrainingFlightMode = CounterRow(modes, 60, "Training Menu/Flight Mode");
    t.TextFlightModesTrainingTimeLeft = CounterRow(modes, -60, "Training Menu/Time Left");
    t.GameObjectTrainingFlightModesObjective = modes->GetGameObject();

    group->GetGameObject()->SetActive(false);
    screen->SetTrainingElements(t);
}

}  // namespace

IngameScreen* IngameScreenContent::Build(RectTransform* screenRect) {
    // The display's objects are built first: the component reads its stick geometry when it starts.
    IngameScreen::Elements e;
    RectTransform* hud = B::CreateRect("HUD", screenRect, {0, 0});
    hud->StretchToParent();

    const char* flightTerms[] = {"Ingame Menu/FPS", "Ingame Menu/Flight Mode", "Ingame Menu/Arm State",
                                 "Ingame Menu/Time"};
    Text** flightValues[] = {&e.TextAverageFramePerSeconds, &e.TextFlightMode, &e.TextArmStatus,
                             &e.TextCurrentDateTime};
    GameObject** flightGroups[] = {&e.GameObjectFPS, &e.GameObjectFlightMode, &e.GameObjectArmStatus,
                                   &e.GameObjectCurrentTime};
    const char* flightNames[] = {"FPS", "Flight Mode", "Arm Status", "Current Time"};
    for (int i = 0; i < 4; ++i)
        *flightGroups[i] = Group(flightNames[i], hud, {(i - 1.5f) * GROUP_STEP, FLIGHT_ROW_Y}, flightTerms[i],
                                 flightValues[i]);

    e.GameObjectLapCount =
        Group("Lap Count", hud, {-GROUP_STEP, RACE_ROW_Y}, "Ingame Menu/Lap", &e.TextLapCount);
    e.GameObjectLapTime = Group("Lap Time", hud, {0, RACE_ROW_Y}, "Ingame Menu/Race Time", &e.TextLapTime);
    e.GameObjectBestLap =
        Group("Best Lap", hud, {GROUP_STEP, RACE_ROW_Y}, "Ingame Menu/Best Time", &e.TextBestLaptTime);
    e.TextLapDifferenceTime = B::AddText(
        B::CreateRect("Difference", e.GameObjectBestLap->GetTransform(), {GROUP_SIZE.x, 60}, {0, -90}),
        VALUE_FONT, TextAnchor::MIDDLE_CENTER, IngameScreen::DIFFERENCE_FASTER);
    e.TextLapDifferenceTime->SetEnabled(false);
    for (GameObject* go : {e.GameObjectLapCount, e.GameObjectLapTime, e.GameObjectBestLap})
        go->SetActive(false);

    e.GameObjectVelocity =
        Group("Velocity", hud, {-GROUP_STEP / 2, BOTTOM_ROW_Y}, "Ingame Menu/Speed", &e.TextVelocity);
    e.GameObjectAltitude =
        Group("Altitude", hud, {GROUP_STEP / 2, BOTTOM_ROW_Y}, "Ingame Menu/Altitude", &e.TextAltitude);

    RectTransform* view =
        B::CreateRect("Joystick View", hud, {2 * STICK_BOX_SIZE.x + 60, STICK_BOX_SIZE.y}, {0, STICK_VIEW_Y});
    e.GameObjectJoystickView = view->GetGameObject();
    e.GameObjectJoystickMovement = view->GetGameObject();
    auto stick = [&](const char* name, float x, RectTransform** pointer) {
        RectTransform* box = B::CreateRect(name, view, STICK_BOX_SIZE, {x, 0});
        B::AddPanel(box, PANEL_COLOR);
        B::AddImage(B::CreateRect("Frame", box, STICK_BOX_SIZE), "stick_base", STICK_BOX_COLOR)
            ->SetPreserveAspect(true);
        *pointer = B::CreateRect("Pointer", box, STICK_POINTER_SIZE);
        B::AddImage(*pointer, "stick_knob", STICK_POINTER_COLOR);
        return box;
    };
    e.LeftAnalogBox = stick("Left Stick", -(STICK_BOX_SIZE.x / 2 + 30), &e.LeftAnalogPointer);
    stick("Right Stick", STICK_BOX_SIZE.x / 2 + 30, &e.RightAnalogPointer);
    view->GetGameObject()->SetActive(false);

    e.GameObjectArmWarning = Warning("Arm Warning", hud, 120, "Ingame Menu/Arm Refused");
    e.GameObjectArmWarning->AddComponent<HideAfterSeconds>()->SetSeconds(ARM_WARNING_SECONDS);
    e.GameObjectOutsideBounds = Warning("Outside Bounds", hud, -20, "Ingame Menu/Outside Bounds");

    auto* screen = screenRect->GetGameObject()->AddComponent<IngameScreen>();
    screen->SetElements(e);
    BuildTraining(screen, hud);
    return screen;
}

}  // namespace nimbrel
