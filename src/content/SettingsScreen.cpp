#include "content/SettingsScreen.h"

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
constexpr float TITLE_FONT_SIZE = 72;
constexpr float TAB_FONT_SIZE = 46;
constexpr float PAGE_TOP = 300;
constexpr Vector2 TAB_SIZE{400, 80};
constexpr Vector2 FOOTER_BUTTON_SIZE{520, 96};
constexpr float FOOTER_Y = -468;
// Small enough that a rate column under the touch profile row ends clear of the footer.
constexpr Vector2 GRAPH_SIZE{156, 156};
constexpr float GRAPH_HEADING_HEIGHT = 42;
constexpr float GRAPH_LABEL_HEIGHT = 38;
constexpr Color MARKER{1.0f, 0.70f, 0.20f, 1.0f};
constexpr Color GRAPH_BACKGROUND{0.05f, 0.07f, 0.10f, 1.0f};
constexpr Color GRAPH_LINE{0.35f, 0.85f, 1.0f, 1.0f};
// Far below every map, where no flight camera looks.
constexpr Vector3 GRAPH_RIG_ORIGIN{0, -20000, 0};
constexpr float GRAPH_RIG_SPACING = 1000;

// Links a page's rows up and down in reading order (a column after another), the first one up to the tab
// strip. The last row has no way down: the focus controller takes Down from there to the footer.
void LinkPage(NimbrelNavigationElement* tabs, const std::vector<Component*>& rows) {
    R::LinkColumn(rows);
    if (!rows.empty()) rows.front()->GetComponent<NimbrelNavigationElement>()->Up = tabs;
}

RectTransform* CreateColumn(const std::string& name, Transform* page, float x, float width) {
    RectTransform* column = UiBuilders::CreateRect(name, page, {width, 0}, {x, PAGE_TOP});
    return column;
}

NimbrelToggleButton* CreateTab(const std::string& name, Transform* strip, const std::string& term,
                               SettingsType type) {
    RectTransform* rect = UiBuilders::CreateRect(name, strip, TAB_SIZE);
    UiBuilders::AddImage(rect, nullptr, {0, 0, 0, 0}, true);
    RectTransform* barRect = UiBuilders::CreateRect("Hover Bar", rect, {0, 8});
    barRect->SetAnchors({0, 0}, {1, 0});
    barRect->SetPivot({0.5f, 0});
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
    rect->GetGameObject()->AddComponent<SettingChangeTrackerListener>()->SetParts(
        type, markerRect->GetGameObject());
    return tab;
}

// A rate graph picture under its axis heading, with the full-stick label under it.
RawImage* CreateGraph(const std::string& name, Transform* column, const std::string& term, float& y,
                      Text** maxLabel) {
    R::AddText(UiBuilders::CreateRect(name + " Heading", column, {520, GRAPH_HEADING_HEIGHT},
                                      {0, y - GRAPH_HEADING_HEIGHT / 2}),
               R::ROW_FONT_SIZE, TextAnchor::MIDDLE_CENTER, R::TEXT_ACTIVE, term);
    y -= GRAPH_HEADING_HEIGHT;
    RectTransform* rect = UiBuilders::CreateRect(name, column, GRAPH_SIZE, {0, y - GRAPH_SIZE.y / 2});
    RawImage* picture = rect->GetGameObject()->AddComponent<RawImage>();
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
    y -= GRAPH_LABEL_HEIGHT;
    return picture;
}

}  // namespace

void BuildSettingsScreen(RectTransform* screen, SettingRows::Variant variant) {
    ConstructionScope scope;
    R::AddText(UiBuilders::CreateRect("Title", screen, {2000, 100}, {0, 470}), TITLE_FONT_SIZE,
               TextAnchor::MIDDLE_CENTER, R::TEXT_ACTIVE, "Main Menu/Settings");

    // The tab strip.
    RectTransform* strip =
        UiBuilders::CreateRect("Tabs", screen, {TAB_SIZE.x * 4 + 60, TAB_SIZE.y}, {0, 370});
    auto* layout = strip->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetChildAlignment(TextAnchor::MIDDLE_CENTER);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    std::vector<NimbrelToggleButton*> tabs = {
        CreateTab("General Tab", strip, "Setting Menu/General", SettingsType::General),
        CreateTab("Drone Tab", strip, "Setting Menu/Drone", SettingsType::Drone),
        CreateTab("Video Tab", strip, "Setting Menu/Video", SettingsType::Video),
        CreateTab("Rates Tab", strip, "Setting Menu/Rates", SettingsType::Rate),
    };
    auto* group = strip->GetGameObject()->AddComponent<NimbrelToggleLayoutGroup>();
    group->SetToggleButtons(tabs);
    auto* tabsNode = strip->GetGameObject()->AddComponent<NimbrelNavigationElement>();
    tabsNode->Base = group;

    auto page = [&](const std::string& name) {
        RectTransform* p = UiBuilders::CreateStretched(name, screen);
        return p;
    };
    SettingMenuView::Widgets w;
    using V = SettingMenuView;

    // General.
    RectTransform* general = page("General Page");
    {
        constexpr float width = 1500;
        RectTransform* column = CreateColumn("Column", general, 0, width);
        float y = 0;
        w.CameraNoise =
            R::CreateOptionRow("Camera Noise", column, "Setting Menu/Camera Noise", width, y, variant);
        w.Language = R::CreateOptionRow("Language", column, "Setting Menu/Language", width, y, variant);
        w.JoystickHUD =
            R::CreateOptionRow("Joystick HUD", column, "Setting Menu/Joystick HUD", width, y, variant);
        w.PostProcessing =
            R::CreateOptionRow("Post Processing", column, "Setting Menu/Post Processing", width, y, variant);
        w.LineAssistance =
            R::CreateOptionRow("Line Assistance", column, "Setting Menu/Line Assistance", width, y, variant);
        w.DroneMotors = R::CreateSliderRow(
            "Drone Motors", column, "Setting Menu/Drone Motors", width, y,
            {V::MIN_DISPLAY_VOLUME_VALUE, V::MAX_DISPLAY_VOLUME_VALUE, "%", "F0"}, variant);
        LinkPage(tabsNode, {w.CameraNoise, w.Language, w.JoystickHUD, w.PostProcessing, w.LineAssistance,
                            w.DroneMotors});
    }
    // Drone.
    RectTransform* drone = page("Drone Page");
    {
        constexpr float width = 1500;
        RectTransform* column = CreateColumn("Column", drone, 0, width);
        float y = 0;
        w.FlightMode =
            R::CreateOptionRow("Flight Mode", column, "Setting Menu/Flight Mode", width, y, variant);
        w.CameraAngle =
            R::CreateSliderRow("Camera Angle", column, "Setting Menu/Camera Angle", width, y,
                               {V::MIN_CAMERA_ANGLE, V::MAX_CAMERA_ANGLE, "\u00B0", "F0"}, variant);
        w.FieldOfView = R::CreateSliderRow("Field Of View", column, "Setting Menu/Field Of View", width, y,
                                           {V::MIN_CAMERA_FOV, V::MAX_CAMERA_FOV, "\u00B0", "F0"}, variant);
        w.CameraFisheyeAmount = R::CreateSliderRow(
            "Fisheye", column, "Setting Menu/Fisheye", width, y,
            {V::MIN_DISPLAY_FISHEYE_VALUE, V::MAX_DISPLAY_FISHEYE_VALUE, "%", "F0"}, variant);
        LinkPage(tabsNode, {w.FlightMode, w.CameraAngle, w.FieldOfView, w.CameraFisheyeAmount});
    }
    // Video, in two columns.
    RectTransform* video = page("Video Page");
    {
        constexpr float width = 1080;
        RectTransform* left = CreateColumn("Left Column", video, -570, width);
        RectTransform* right = CreateColumn("Right Column", video, 570, width);
        float y = 0;
        w.ResolutionScaler = R::CreateSliderRow(
            "Resolution", left, "Setting Menu/Resolution", width, y,
            {V::MIN_RESOLUTION_PERCENTAGE, V::MAX_RESOLUTION_PERCENTAGE, "", "F2"}, variant);
        w.FrameLimiter = R::CreateSliderRow(
            "Frame Limit", left, "Setting Menu/Frame Limit", width, y,
            {static_cast<float>(V::MIN_FPS_LIMIT), static_cast<float>(V::MAX_FPS_LIMIT), "", "F0"}, variant);
        w.TextureQuality =
            R::CreateOptionRow("Texture Quality", left, "Setting Menu/Texture Quality", width, y, variant);
        w.AntiAliasing =
            R::CreateOptionRow("Anti Aliasing", left, "Setting Menu/Anti Aliasing", width, y, variant);
        w.AnisotropicFiltering = R::CreateOptionRow("Anisotropic Filtering", left,
                                                    "Setting Menu/Anisotropic Filtering", width, y, variant);
        y = 0;
        w.VSync = R::CreateOptionRow("Vertical Sync", right, "Setting Menu/Vertical Sync", width, y, variant);
        w.Shadows = R::CreateOptionRow("Shadows", right, "Setting Menu/Shadows", width, y, variant);
        w.ShadowsQuality =
            R::CreateOptionRow("Shadow Quality", right, "Setting Menu/Shadow Quality", width, y, variant);
        w.MaxLODValue =
            R::CreateOptionRow("Level Of Detail", right, "Setting Menu/Level Of Detail", width, y, variant);
        w.MotionBlur =
            R::CreateOptionRow("Motion Blur", right, "Setting Menu/Motion Blur", width, y, variant);
        LinkPage(tabsNode,
                 {w.ResolutionScaler, w.FrameLimiter, w.TextureQuality, w.AntiAliasing,
                  w.AnisotropicFiltering, w.VSync, w.Shadows, w.ShadowsQuality, w.MaxLODValue, w.MotionBlur});
    }
    // Rates: the profile, then one column per axis with its graph over its sliders.
    RectTransform* rates = page("Rates Page");
    {
        float y = 0;
        RectTransform* top = CreateColumn("Profile", rates, 0, 1100);
        w.RatesProfile =
            R::CreateOptionRow("Rate Profile", top, "Setting Menu/Rate Profile", 1100, y, variant);
        const float columnTop = y;
        constexpr float width = 570;
        const float xs[] = {-885, -295, 295, 885};
        auto axis = [&](const std::string& name, float x, const std::string& term, Text** maxLabel) {
            RectTransform* column = CreateColumn(name + " Column", rates, x, width);
            float cy = columnTop;
            RawImage* graph = CreateGraph(name + " Graph", column, term, cy, maxLabel);
            return std::make_pair(column, std::make_pair(graph, cy));
        };
        const SliderLook rcRate{V::RC_RATE_MIN_VALUE, V::RC_RATE_MAX_VALUE, "", "F2"};
        const SliderLook superRate{V::SUPER_RATE_MIN_VALUE, V::SUPER_RATE_MAX_VALUE, "", "F2"};
        const SliderLook rcExpo{V::RC_EXPO_MIN_VALUE, V::RC_EXPO_MAX_VALUE, "", "F2"};
        std::vector<Component*> linked{w.RatesProfile};
        struct AxisRows {
            NimbrelSliderElement** Rate;
            NimbrelSliderElement** Super;
            NimbrelSliderElement** Expo;
        };
        auto axisRows = [&](const std::string& name, float x, const std::string& term, Text** maxLabel,
                            RawImage** graph, AxisRows rows) {
            auto [column, g] = axis(name, x, term, maxLabel);
            *graph = g.first;
            float cy = g.second;
            if (rows.Rate) {
                *rows.Rate = R::CreateSliderRow(name + " RC Rate", column, "Setting Menu/RC Rate", width, cy,
                                                rcRate, variant);
                linked.push_back(*rows.Rate);
            }
            *rows.Super = R::CreateSliderRow(name + " Super Rate", column, "Setting Menu/Super Rate", width,
                                             cy, superRate, variant);
            linked.push_back(*rows.Super);
            if (rows.Expo) {
                *rows.Expo = R::CreateSliderRow(name + " RC Expo", column, "Setting Menu/RC Expo", width, cy,
                                                rcExpo, variant);
                linked.push_back(*rows.Expo);
            }
        };
        axisRows("Pitch", xs[0], "Setting Menu/Pitch", &w.PitchRateMaxValue, &w.PitchGraph,
                 {&w.PitchRcRate, &w.PitchSuperRate, &w.PitchRcExpo});
        axisRows("Roll", xs[1], "Setting Menu/Roll", &w.RollRateMaxValue, &w.RollGraph,
                 {&w.RollRcRate, &w.RollSuperRate, &w.RollRcExpo});
        axisRows("Yaw", xs[2], "Setting Menu/Yaw", &w.YawRateMaxValue, &w.YawGraph,
                 {&w.YawRcRate, &w.YawSuperRate, &w.YawRcExpo});
        axisRows("Throttle", xs[3], "Setting Menu/Throttle", nullptr, &w.ThrottleGraph,
                 {nullptr, &w.ThrottleSuperRate, nullptr});
        LinkPage(tabsNode, linked);
    }

    // The footer: Revert to factory alone, or Revert and Apply while edits are pending.
    auto footer = [&](const std::string& name, float x, const std::string& term) {
        NimbrelButton* button = WidgetContent::CreateButton(name, screen, WidgetContent::ButtonKind::DESKTOP,
                                                            FOOTER_BUTTON_SIZE, {x, FOOTER_Y});
        button->Text()->GetGameObject()->AddComponent<Localize>()->SetTerm(term);
        button->GetGameObject()->SetActive(false);
        return button;
    };
    w.RevertSettings = footer("Revert Settings Button", -300, "Setting Menu/Revert");
    w.ApplySettings = footer("Apply Settings Button", 300, "Setting Menu/Apply");
    w.RevertToFactory = footer("Revert To Factory Button", 0, "Setting Menu/Revert To Factory");
    auto node = [](NimbrelButton* b) { return b->GetComponent<NimbrelNavigationElement>(); };
    node(w.RevertSettings)->Right = node(w.ApplySettings);
    node(w.ApplySettings)->Left = node(w.RevertSettings);

    GameObject* screenObject = screen->GetGameObject();
    screenObject->AddComponent<SettingMenuView>()->SetWidgets(w);
    screenObject->AddComponent<SettingMenuButtonListener>()->SetParts(
        group,
        {general->GetGameObject(), drone->GetGameObject(), video->GetGameObject(), rates->GetGameObject()});
}

void BuildRateGraphRig() {
    RatesManager* rates = RatesManager::Instance();
    if (!rates) return;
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
        line->SetUseWorldSpace(false);
        line->SetWidth(2.5f, 2.5f);
        line->SetColors(GRAPH_LINE, GRAPH_LINE);
        GameObject* cameraObject = GameObject::Create("Camera", root->GetTransform());
        cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(60);
        camera->SetNearClipPlane(1);
        camera->SetFarClipPlane(20);
        camera->SetCullingMask(1 << Layers::RATE_GRAPHS);
        camera->SetBackgroundColor(GRAPH_BACKGROUND);
        graphs[i]->LineRenderer = line;
        graphs[i]->Camera = camera;
        // The target exists from the start, so the camera never draws onto the screen.
        if (!graphs[i]->RenderTextureGraph)
            graphs[i]->RenderTextureGraph = std::make_shared<RenderTexture>(
                RateLineRendererGraph::RENDER_TEXTURE_SIZE, RateLineRendererGraph::RENDER_TEXTURE_SIZE, 0);
        camera->SetTargetTexture(graphs[i]->RenderTextureGraph);
        line->SetPositions(graphs[i]->Points());
    }
}

}  // namespace nimbrel
