/*
 * Lays out the settings screen and, in a separate call, the off-map rigs that draw the rate
 * curves. BuildSettingsScreen makes the tab strip first, because every page links its first row up
 * to it, then the four pages and the footer, which store their widgets in one shared set. When
 * that set is filled it goes to the view, and the pages go to the button listener in the same
 * order as the tabs. Rows are stacked by RowColumn, whose Y carries the next free edge from one
 * row to the next. BuildRateGraphRig needs an existing RatesManager and leaves its line, camera
 * and render texture in the manager's graphs.
 */
#include "content/SettingsScreen.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/AudioAssets.h"
#include "content/Layers.h"
#include "content/SettingRows.h"
#include "content/UiBuilders.h"
#include "content/WidgetContent.h"
#include "drone/RatesManager.h"
#include "engine/core/AssetPath.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/SettingChangeTrackerListener.h"
#include "screens/SettingMenuButtonListener.h"
#include "screens/SettingMenuView.h"
#include "widgets/CustomSlider.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleButton.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/NimbrelToggleLayoutGroup.h"

namespace nimbrel {
namespace {

using R = SettingRows;
using SliderLook = SettingRows::SliderLook;
using V = SettingMenuView;
constexpr float TITLE_FONT_SIZE = 72;
constexpr Vector2 TITLE_SIZE{2000, 100};
constexpr float TITLE_Y = 470;
constexpr float TAB_FONT_SIZE = 46;
constexpr Vector2 TAB_SIZE{400, 80};
constexpr float TAB_SPACING = 20;
constexpr float TAB_STRIP_Y = 370;
// Measured from the middle of the screen, like the other heights here. The tab strip is centred at
// 370 and 80 high, so it ends at 330 and the pages start 30 below it.
constexpr float PAGE_TOP = 300;
constexpr float SINGLE_COLUMN_WIDTH = 1500;
// Two columns of 1080 centred at 570 either side of the middle: each starts 30 from the centre
// line, which leaves 60 between them.
constexpr float VIDEO_COLUMN_WIDTH = 1080;
constexpr float VIDEO_COLUMN_X = 570;
constexpr float RATE_PROFILE_WIDTH = 1100;
constexpr float RATE_COLUMN_WIDTH = 570;
// Steps of 590 for columns 570 wide, so neighbours are 20 apart. There is one entry for each axis
// that BuildRatesPage lists.
constexpr float RATE_COLUMN_XS[] = {-885, -295, 295, 885};
constexpr Vector2 FOOTER_BUTTON_SIZE{520, 96};
// The buttons are 96 high, so their upper edge is at -420; no page's rows may reach below that.
constexpr float FOOTER_Y = -468;
constexpr float FOOTER_PAIR_X = 300;
// Small enough that a rate column under the touch profile row ends clear of the footer.
constexpr Vector2 GRAPH_SIZE{156, 156};
constexpr float GRAPH_HEADING_HEIGHT = 42;
constexpr float GRAPH_LABEL_HEIGHT = 38;
constexpr Color MARKER{1.0f, 0.70f, 0.20f, 1.0f};
constexpr Color GRAPH_BACKGROUND{0.05f, 0.07f, 0.10f, 1.0f};
constexpr Color GRAPH_LINE{0.35f, 0.85f, 1.0f, 1.0f};
// Far below every map, where no flight camera looks.
constexpr Vector3 GRAPH_RIG_ORIGIN{0, -20000, 0};
// Each rig's camera sees a square of 120 units, so at this distance a neighbour's curve cannot
// enter its picture even though all four lines share a layer.
constexpr float GRAPH_RIG_SPACING = 1000;

// The axes share these three ranges, so a limit changed in the view changes for every axis that
// has the row.
constexpr SliderLook RC_RATE_LOOK{V::RC_RATE_MIN_VALUE, V::RC_RATE_MAX_VALUE, "", "F2"};
constexpr SliderLook SUPER_RATE_LOOK{V::SUPER_RATE_MIN_VALUE, V::SUPER_RATE_MAX_VALUE, "", "F2"};
constexpr SliderLook RC_EXPO_LOOK{V::RC_EXPO_MIN_VALUE, V::RC_EXPO_MAX_VALUE, "", "F2"};

// What every page is built into and with: the screen, the row variant, the tab strip its first row goes up
// to, and the widgets the screen's view takes over.
struct PageContext {
    RectTransform* Screen;
    SettingRows::Variant Variant;
    NimbrelNavigationElement* Tabs;
    // A reference, so the pages can fill the set even though they receive the context as const.
    // The set has to outlive the context.
    SettingMenuView::Widgets& Widgets;
};

// A column of rows, filled from its top down.
struct RowColumn {
    // The rows' parent. Its height is 0, so a row's y counts straight down from the column's top.
    RectTransform* Rect;
    float Width;
    SettingRows::Variant Variant;
    // The next row's upper edge, moved by the row builders through a reference. After a desktop
    // option row it is -86, and after a slider row below that -200.
    float Y = 0;

    NimbrelToggleElement* Option(const std::string& name, const std::string& term) {
        return R::CreateOptionRow(name, Rect, term, Width, Y, Variant);
    }
    NimbrelSliderElement* Slider(const std::string& name, const std::string& term, SliderLook look) {
        return R::CreateSliderRow(name, Rect, term, Width, Y, look, Variant);
    }
};

// Links a page's rows up and down in reading order (a column after another), the first one up to the tab
// strip. The last row has no way down: the focus controller takes Down from there to the footer.
void LinkPage(NimbrelNavigationElement* tabs, const std::vector<Component*>& rows) {
    // Goes first, since it leaves the first row's Up free for the tab strip.
    R::LinkColumn(rows);
    // The check is needed because front() on an empty list is undefined.
    if (!rows.empty()) NimbrelNavigationElement::Of(rows.front())->Up = tabs;
}

RectTransform* CreateColumn(const std::string& name, Transform* page, float x, float width) {
    // With no height the column's centre and its upper edge are the same, so PAGE_TOP is where the
    // first row begins.
    return UiBuilders::CreateRect(name, page, {width, 0}, {x, PAGE_TOP});
}

RowColumn CreateRowColumn(const PageContext& page, const std::string& name, Transform* parent, float x,
                          float width) {
    // The width is given both to the rectangle and to the column, which passes it on to every row
    // it builds.
    return {CreateColumn(name, parent, x, width), width, page.Variant};
}

NimbrelToggleButton* CreateTab(const std::string& name, Transform* strip, const std::string& term,
                               SettingsType type) {
    RectTransform* rect = UiBuilders::CreateRect(name, strip, TAB_SIZE);
    // Invisible, but it makes the whole 400 x 80 tab a pointer target instead of just the letters.
    UiBuilders::AddImage(rect, nullptr, {0, 0, 0, 0}, true);
    RectTransform* barRect = UiBuilders::CreateRect("Hover Bar", rect, {0, 8});
    barRect->SetAnchors({0, 0}, {1, 0});
    barRect->SetPivot({0.5f, 0});
    // Relative to the tab's width because the anchors span it: 400 - 40 = 360, which is 20 in from
    // each side.
    barRect->SetSizeDelta({-40, 8});
    barRect->SetAnchoredPosition({0, 4});
    Image* bar = UiBuilders::AddImage(barRect, UiBuilders::LoadSprite("underbar"), R::ACCENT, false);
    Text* label = R::AddText(UiBuilders::CreateStretched("Text", rect), TAB_FONT_SIZE,
                             TextAnchor::MIDDLE_CENTER, R::TEXT_INACTIVE, term);
    auto* tab = rect->GetGameObject()->AddComponent<NimbrelToggleButton>();
    tab->SetParts(label, bar);
    tab->SetColors(R::TEXT_ACTIVE, R::TEXT_INACTIVE);
    tab->SetAudioClips(AudioAssets::Clip("tab_hover.wav"), AudioAssets::Clip("tab_click.wav"));
    // The marker: a dot at the tab's upper right while its record has edits.
    RectTransform* markerRect = UiBuilders::CreateRect("Changed Marker", rect, {18, 18});
    markerRect->SetAnchors({1, 1}, {1, 1});
    markerRect->SetAnchoredPosition({-22, -16});
    UiBuilders::AddImage(markerRect, UiBuilders::LoadSprite("slider_handle"), MARKER, false)
        ->SetPreserveAspect(true);
    // The listener sits on the tab and not on the marker, so hiding the marker does not switch off
    // the component that has to show it again.
    rect->GetGameObject()->AddComponent<SettingChangeTrackerListener>()->SetParts(
        type, markerRect->GetGameObject());
    return tab;
}

// The four tabs side by side, as one toggle group with one navigation node.
NimbrelToggleLayoutGroup* BuildTabStrip(RectTransform* screen) {
    // Four tabs of 400 and three gaps of 20 make 1660, exactly what the tabs need at their own
    // size.
    RectTransform* strip = UiBuilders::CreateRect(
        "Tabs", screen, {TAB_SIZE.x * 4 + TAB_SPACING * 3, TAB_SIZE.y}, {0, TAB_STRIP_Y});
    auto* layout = strip->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(TAB_SPACING);
    layout->SetChildAlignment(TextAnchor::MIDDLE_CENTER);
    // Control and expansion are both off, so the group places the tabs but leaves their size at
    // TAB_SIZE.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // A braced list is evaluated from left to right, so the tabs are created in the order in which
    // the horizontal layout shows them. The pages in BuildSettingsScreen must follow the same
    // order.
    std::vector<NimbrelToggleButton*> tabs = {
        CreateTab("General Tab", strip, "Setting Menu/General", SettingsType::General),
        CreateTab("Drone Tab", strip, "Setting Menu/Drone", SettingsType::Drone),
        CreateTab("Video Tab", strip, "Setting Menu/Video", SettingsType::Video),
        CreateTab("Rates Tab", strip, "Setting Menu/Rates", SettingsType::Rate),
    };
    auto* group = strip->GetGameObject()->AddComponent<NimbrelToggleLayoutGroup>();
    group->SetToggleButtons(tabs);
    // The strip has a single node that stands for the whole group. It is the one each page's first
    // row leads up to.
    strip->GetGameObject()->AddComponent<NimbrelNavigationElement>()->Base = group;
    return group;
}

RectTransform* BuildGeneralPage(const PageContext& page) {
    SettingMenuView::Widgets& w = page.Widgets;
    RectTransform* general = UiBuilders::CreateStretched("General Page", page.Screen);
    // The tightest page in the touch variant: five option rows of 118 and a slider of 104 take 694
    // and end at 300 - 694 = -394, just 26 above the footer. Another row would run into the
    // buttons.
    RowColumn column = CreateRowColumn(page, "Column", general, 0, SINGLE_COLUMN_WIDTH);
    w.CameraNoise = column.Option("Camera Noise", "Setting Menu/Camera Noise");
    w.Language = column.Option("Language", "Setting Menu/Language");
    w.JoystickHUD = column.Option("Joystick HUD", "Setting Menu/Joystick HUD");
    w.PostProcessing = column.Option("Post Processing", "Setting Menu/Post Processing");
    w.LineAssistance = column.Option("Line Assistance", "Setting Menu/Line Assistance");
    w.DroneMotors = column.Slider("Drone Motors", "Setting Menu/Drone Motors",
                                  {V::MIN_DISPLAY_VOLUME_VALUE, V::MAX_DISPLAY_VOLUME_VALUE, "%", "F0"});
    // Has to follow the assignments above, as the list copies the pointers out of the set. It
    // decides the navigation order, so it should match the order on screen.
    LinkPage(page.Tabs,
             {w.CameraNoise, w.Language, w.JoystickHUD, w.PostProcessing, w.LineAssistance, w.DroneMotors});
    return general;
}

RectTransform* BuildDronePage(const PageContext& page) {
    SettingMenuView::Widgets& w = page.Widgets;
    RectTransform* drone = UiBuilders::CreateStretched("Drone Page", page.Screen);
    // Centred and with the same width as the general page's column, so rows do not jump sideways
    // when the tab changes.
    RowColumn column = CreateRowColumn(page, "Column", drone, 0, SINGLE_COLUMN_WIDTH);
    w.FlightMode = column.Option("Flight Mode", "Setting Menu/Flight Mode");
    w.CameraAngle = column.Slider("Camera Angle", "Setting Menu/Camera Angle",
                                  {V::MIN_CAMERA_ANGLE, V::MAX_CAMERA_ANGLE, "\u00B0", "F0"});
    w.FieldOfView = column.Slider("Field Of View", "Setting Menu/Field Of View",
                                  {V::MIN_CAMERA_FOV, V::MAX_CAMERA_FOV, "\u00B0", "F0"});
    w.CameraFisheyeAmount =
        column.Slider("Fisheye", "Setting Menu/Fisheye",
                      {V::MIN_DISPLAY_FISHEYE_VALUE, V::MAX_DISPLAY_FISHEYE_VALUE, "%", "F0"});
    LinkPage(page.Tabs, {w.FlightMode, w.CameraAngle, w.FieldOfView, w.CameraFisheyeAmount});
    return drone;
}

// In two columns.
RectTransform* BuildVideoPage(const PageContext& page) {
    SettingMenuView::Widgets& w = page.Widgets;
    RectTransform* video = UiBuilders::CreateStretched("Video Page", page.Screen);
    // Each column keeps its own Y, so rows can be added to one without moving the other. Both
    // start at the page top.
    RowColumn left = CreateRowColumn(page, "Left Column", video, -VIDEO_COLUMN_X, VIDEO_COLUMN_WIDTH);
    RowColumn right = CreateRowColumn(page, "Right Column", video, VIDEO_COLUMN_X, VIDEO_COLUMN_WIDTH);
    w.ResolutionScaler = left.Slider("Resolution", "Setting Menu/Resolution",
                                     {V::MIN_RESOLUTION_PERCENTAGE, V::MAX_RESOLUTION_PERCENTAGE, "", "F2"});
    w.FrameLimiter =
        left.Slider("Frame Limit", "Setting Menu/Frame Limit",
                    {static_cast<float>(V::MIN_FPS_LIMIT), static_cast<float>(V::MAX_FPS_LIMIT), "", "F0"});
    w.TextureQuality = left.Option("Texture Quality", "Setting Menu/Texture Quality");
    w.AntiAliasing = left.Option("Anti Aliasing", "Setting Menu/Anti Aliasing");
    w.AnisotropicFiltering = left.Option("Anisotropic Filtering", "Setting Menu/Anisotropic Filtering");
    w.VSync = right.Option("Vertical Sync", "Setting Menu/Vertical Sync");
    w.Shadows = right.Option("Shadows", "Setting Menu/Shadows");
    w.ShadowsQuality = right.Option("Shadow Quality", "Setting Menu/Shadow Quality");
    w.MaxLODValue = right.Option("Level Of Detail", "Setting Menu/Level Of Detail");
    w.MotionBlur = right.Option("Motion Blur", "Setting Menu/Motion Blur");
    // One chain through both columns: Down from Anisotropic Filtering leads to Vertical Sync at
    // the top of the right column, and Up leads back.
    LinkPage(page.Tabs,
             {w.ResolutionScaler, w.FrameLimiter, w.TextureQuality, w.AntiAliasing, w.AnisotropicFiltering,
              w.VSync, w.Shadows, w.ShadowsQuality, w.MaxLODValue, w.MotionBlur});
    return video;
}

// A rate graph picture under its axis heading, with the full-stick label under it.
RawImage* CreateGraph(const std::string& name, Transform* column, const std::string& term, float& y,
                      Text** maxLabel) {
    R::AddText(UiBuilders::CreateRect(name + " Heading", column, {520, GRAPH_HEADING_HEIGHT},
                                      {0, y - GRAPH_HEADING_HEIGHT / 2}),
               R::ROW_FONT_SIZE, TextAnchor::MIDDLE_CENTER, R::TEXT_ACTIVE, term);
    // `y` is the upper edge of the next part. Each part is centred half its height below it, and
    // only then is `y` moved on.
    y -= GRAPH_HEADING_HEIGHT;
    RectTransform* rect = UiBuilders::CreateRect(name, column, GRAPH_SIZE, {0, y - GRAPH_SIZE.y / 2});
    RawImage* picture = rect->GetGameObject()->AddComponent<RawImage>();
    // The picture only shows the curve, and it gets no texture here; the textures are made in
    // BuildRateGraphRig.
    picture->SetRaycastTarget(false);
    RectTransform* frame = UiBuilders::CreateStretched("Frame", rect);
    UiBuilders::AddImage(frame, UiBuilders::LoadSprite("outline_rounded", R::PANEL_BORDER), R::BAR_REST,
                         false);
    y -= GRAPH_SIZE.y + 4;
    if (maxLabel) {
        *maxLabel = R::AddText(UiBuilders::CreateRect(name + " Full Stick", column, {520, GRAPH_LABEL_HEIGHT},
                                                      {0, y - GRAPH_LABEL_HEIGHT / 2}),
                               R::END_FONT_SIZE, TextAnchor::MIDDLE_CENTER, R::TEXT_INACTIVE);
    }
    // Moved even without a label, so the sliders of all columns start level. The whole block takes
    // 42 + 156 + 4 + 38 = 240.
    y -= GRAPH_LABEL_HEIGHT;
    return picture;
}

// One axis column of the rates page: where its widgets go in the view's set; an axis without a row (the
// throttle has only a super rate) or a full-stick label leaves it null.
struct RateAxis {
    // The name prefixes the object names, while Term is the text shown as the heading. The double
    // pointers below are addresses of fields in the view's widget set, which BuildRateAxis writes
    // through.
    const char* Name;
    const char* Term;
    Text** MaxLabel;
    // Must not be null, as it is written without a check; the label and the slider fields may be.
    RawImage** Graph;
    NimbrelSliderElement** RcRate;
    NimbrelSliderElement** SuperRate;
    NimbrelSliderElement** RcExpo;
};

// The axis's graph over its sliders, the sliders appended to the page's reading order.
void BuildRateAxis(const PageContext& page, RectTransform* rates, float x, float top, const RateAxis& axis,
                   std::vector<Component*>& linked) {
    // Worked through for touch: the profile row leaves `top` at -118, the graph block brings it to
    // -358, and three sliders with two gaps of 10 end at -690. From the page top of 300 that is
    // -390, which is 30 above the footer buttons. A taller graph or a fourth slider has to fit
    // into those 30.
    const std::string name = axis.Name;
    RowColumn column = CreateRowColumn(page, name + " Column", rates, x, RATE_COLUMN_WIDTH);
    // Starts below the profile row, which lies in a column of its own that also begins at the page
    // top.
    column.Y = top;
    *axis.Graph = CreateGraph(name + " Graph", column.Rect, axis.Term, column.Y, axis.MaxLabel);
    auto slider = [&](NimbrelSliderElement** row, const char* suffix, const char* term, SliderLook look) {
        // A missing row takes no space, so the throttle's super rate moves up level with the RC
        // rates of the other axes.
        if (!row) return;
        *row = column.Slider(name + suffix, term, look);
        // Appended as built, which makes navigation run down one axis and then on to the top of
        // the next.
        linked.push_back(*row);
    };
    slider(axis.RcRate, " RC Rate", "Setting Menu/RC Rate", RC_RATE_LOOK);
    slider(axis.SuperRate, " Super Rate", "Setting Menu/Super Rate", SUPER_RATE_LOOK);
    slider(axis.RcExpo, " RC Expo", "Setting Menu/RC Expo", RC_EXPO_LOOK);
}

// The profile, then one column per axis with its graph over its sliders.
RectTransform* BuildRatesPage(const PageContext& page) {
    SettingMenuView::Widgets& w = page.Widgets;
    RectTransform* rates = UiBuilders::CreateStretched("Rates Page", page.Screen);
    // Its Y, after the option row is built, is the upper edge handed to all the axis columns: -86
    // on desktop and -118 on touch.
    RowColumn profile = CreateRowColumn(page, "Profile", rates, 0, RATE_PROFILE_WIDTH);
    w.RatesProfile = profile.Option("Rate Profile", "Setting Menu/Rate Profile");
    const RateAxis axes[] = {
        {"Pitch", "Setting Menu/Pitch", &w.PitchRateMaxValue, &w.PitchGraph, &w.PitchRcRate,
         &w.PitchSuperRate, &w.PitchRcExpo},
        {"Roll", "Setting Menu/Roll", &w.RollRateMaxValue, &w.RollGraph, &w.RollRcRate, &w.RollSuperRate,
         &w.RollRcExpo},
        {"Yaw", "Setting Menu/Yaw", &w.YawRateMaxValue, &w.YawGraph, &w.YawRcRate, &w.YawSuperRate,
         &w.YawRcExpo},
        {"Throttle", "Setting Menu/Throttle", nullptr, &w.ThrottleGraph, nullptr, &w.ThrottleSuperRate,
         nullptr},
    };
    // The profile goes in first, so it is the row that LinkPage connects to the tab strip, and the
    // first axis's sliders follow it.
    std::vector<Component*> linked{w.RatesProfile};
    // `i` picks both the axis and its x position, so a further axis needs a further entry in
    // RATE_COLUMN_XS.
    for (size_t i = 0; i < std::size(axes); ++i)
        BuildRateAxis(page, rates, RATE_COLUMN_XS[i], profile.Y, axes[i], linked);
    LinkPage(page.Tabs, linked);
    return rates;
}

// Revert to factory alone, or Revert and Apply while edits are pending.
void BuildFooter(RectTransform* screen, SettingMenuView::Widgets& w) {
    auto footer = [&](const std::string& name, float x, const std::string& term) {
        NimbrelButton* button = WidgetContent::CreateButton(name, screen, WidgetContent::ButtonKind::DESKTOP,
                                                            FOOTER_BUTTON_SIZE, {x, FOOTER_Y});
        button->Text()->GetGameObject()->AddComponent<Localize>()->SetTerm(term);
        // All three start hidden, so nothing is offered before it is known whether there are
        // edits.
        button->GetGameObject()->SetActive(false);
        return button;
    };
    w.RevertSettings = footer("Revert Settings Button", -FOOTER_PAIR_X, "Setting Menu/Revert");
    w.ApplySettings = footer("Apply Settings Button", FOOTER_PAIR_X, "Setting Menu/Apply");
    // Centred, it covers -260 to 260, while the pair covers -560 to -40 and 40 to 560. It would
    // overlap both, so it must not be shown together with them.
    w.RevertToFactory = footer("Revert To Factory Button", 0, "Setting Menu/Revert To Factory");
    // Left and right are linked for the pair alone; the factory button stands by itself and gets
    // no neighbour.
    NimbrelNavigationElement::Of(w.RevertSettings)->Right = NimbrelNavigationElement::Of(w.ApplySettings);
    NimbrelNavigationElement::Of(w.ApplySettings)->Left = NimbrelNavigationElement::Of(w.RevertSettings);
}

}  // namespace

void BuildSettingsScreen(RectTransform* screen, SettingRows::Variant variant) {
    // Lives to the end of the function, so everything built below, including the last SetParts,
    // falls within it.
    ConstructionScope scope;
    R::AddText(UiBuilders::CreateRect("Title", screen, TITLE_SIZE, {0, TITLE_Y}), TITLE_FONT_SIZE,
               TextAnchor::MIDDLE_CENTER, R::TEXT_ACTIVE, "Main Menu/Settings");
    NimbrelToggleLayoutGroup* tabs = BuildTabStrip(screen);
    SettingMenuView::Widgets w;
    // The tab strip must already exist here, because its node is looked up now. `page` refers to
    // `w`, so whatever the page builders store ends up in the set passed on below.
    const PageContext page{screen, variant, NimbrelNavigationElement::Of(tabs), w};
    // Built in the tabs' order, which a braced list keeps.
    std::vector<GameObject*> pages = {
        BuildGeneralPage(page)->GetGameObject(), BuildDronePage(page)->GetGameObject(),
        BuildVideoPage(page)->GetGameObject(), BuildRatesPage(page)->GetGameObject()};
    BuildFooter(screen, w);

    GameObject* screenObject = screen->GetGameObject();
    // Comes after the pages and the footer, when every widget they build has been stored in the
    // set.
    screenObject->AddComponent<SettingMenuView>()->SetWidgets(w);
    // Pages and tabs are matched by position. The list is moved, so `pages` is not to be used
    // after this.
    screenObject->AddComponent<SettingMenuButtonListener>()->SetParts(tabs, std::move(pages));
}

void BuildRateGraphRig() {
    RatesManager* rates = RatesManager::Instance();
    // Without a manager there are no graphs to attach to, and nothing is created.
    if (!rates) return;
    // In the same order as `names`; the index also gives each rig its place along x, from 0 for
    // pitch to 3000 for throttle.
    RateLineRendererGraph* graphs[] = {&rates->RateLineGraphPitch(), &rates->RateLineGraphRoll(),
                                       &rates->RateLineGraphYaw(), &rates->RateLineGraphThrottle()};
    const char* names[] = {"Pitch Rate Graph", "Roll Rate Graph", "Yaw Rate Graph", "Throttle Rate Graph"};
    for (int i = 0; i < 4; ++i) {
        GameObject* root = GameObject::Create(names[i]);
        root->GetTransform()->SetPosition(GRAPH_RIG_ORIGIN +
                                          Vector3{GRAPH_RIG_SPACING * static_cast<float>(i), 0, 0});
        GameObject* lineObject = GameObject::Create("Line", root->GetTransform());
        lineObject->SetLayer(Layers::RATE_GRAPHS);
        auto* line = lineObject->AddComponent<LineRenderer>();
        // The points are relative to the rig, so the curve's coordinates do not depend on where
        // the rig stands.
        line->SetUseWorldSpace(false);
        line->SetWidth(2.5f, 2.5f);
        line->SetColors(GRAPH_LINE, GRAPH_LINE);
        GameObject* cameraObject = GameObject::Create("Camera", root->GetTransform());
        // Ten units in front of the line. With clip planes at 1 and 20 the camera covers local z
        // from -9 to 10, and the curve at 0 lies well inside.
        cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(60);
        camera->SetNearClipPlane(1);
        camera->SetFarClipPlane(20);
        // A mask with a single bit, so the camera draws the layer that the line was put on and
        // nothing else.
        camera->SetCullingMask(1 << Layers::RATE_GRAPHS);
        camera->SetBackgroundColor(GRAPH_BACKGROUND);
        // `graphs` points into the manager, so these assignments are what lets it reach the line
        // and the camera later.
        graphs[i]->LineRenderer = line;
        graphs[i]->Camera = camera;
        // The target exists from the start, so the camera never draws onto the screen.
        if (!graphs[i]->RenderTextureGraph)
            graphs[i]->RenderTextureGraph = std::make_shared<RenderTexture>(
                RateLineRendererGraph::RENDER_TEXTURE_SIZE, RateLineRendererGraph::RENDER_TEXTURE_SIZE, 0);
        camera->SetTargetTexture(graphs[i]->RenderTextureGraph);
        // Gives the line its first curve from the points the graph has now; this does not follow
        // later changes by itself.
        line->SetPositions(graphs[i]->Points());
    }
}

}  // namespace nimbrel
