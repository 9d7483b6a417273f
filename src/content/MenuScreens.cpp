/*
 * Builds the main menu, pause, loading, map, track and calibration screens and hands the parts of
 * each to the component that drives it. A builder places children at fixed positions on the given
 * screen rectangle, then passes their pointers to a listener, controller or view on that same
 * object. Map tiles and track buttons are not placed here: their controllers get a template name
 * and a parent, so RegisterTemplates has to run before they create one. The calibration helpers
 * all feed one JoystickCalibrationView. Object names count beyond this code, because the keyboard
 * navigation finds its nodes by name path.
 */
#include "content/MenuScreens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/OverlayContent.h"
#include "content/SettingRows.h"
#include "content/UiBuilders.h"
#include "content/WidgetContent.h"
#include "controls/JoystickCalibrationView.h"
#include "core/Maps.h"
#include "engine/core/AssetPath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/IngameMenuButtonListener.h"
#include "screens/LoadingSceneMenuController.h"
#include "screens/MainMenuButtonListener.h"
#include "screens/NimbrelDroneVerticalMove.h"
#include "screens/UINavigationController.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelToggleElement.h"

namespace nimbrel {
namespace {

constexpr Vector2 MENU_BUTTON_SIZE{640, 100};
// Measured from centre to centre, so buttons 100 high have a gap of 22 between them.
constexpr float MENU_BUTTON_STEP = 122;
constexpr Vector2 TRACK_BUTTON_SIZE{900, 84};
// Tall enough for a hovered tile's glow.
constexpr Vector2 MAP_ROW_SIZE{2300, 600};
constexpr float MAP_ROW_PADDING = 70;
constexpr float TITLE_FONT_SIZE = 84;
constexpr float HEADING_FONT_SIZE = 56;
constexpr float INFO_FONT_SIZE = 44;
constexpr Color TITLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color INFO_COLOR{0.80f, 0.86f, 0.93f, 1.0f};
constexpr Color FRAME_COLOR{0.20f, 0.62f, 0.95f, 1.0f};
constexpr Vector4 PANEL_BORDER{16, 16, 16, 16};
// Channel rows are 70 high, which leaves 10 between neighbours.
constexpr float CHANNEL_ROW_STEP = 80;
// The left edge of the label column, not its centre. Users add half their own width: the 420 wide
// labels are placed at -1000 + 210 = -790 and the 500 wide heading at -1000 + 250 = -750, so both
// start at -1000.
constexpr float CHANNEL_LABEL_X = -1000;
// The centre of the invert column. At 440 wide it runs from 540 to 980, clear of the status icon,
// which ends at 348, and inside the row's right edge at 1000.
constexpr float INVERT_X = 760;
constexpr float INVERT_CHOICE_WIDTH = 440;
// Quiet enough to pass for a rail while the whole list fits.
constexpr Color SCROLL_HANDLE_COLOR{0.20f, 0.62f, 0.95f, 0.45f};
constexpr Color BAR_TRACK_COLOR{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color GOOD_CALIBRATION_COLOR{0.35f, 0.85f, 0.45f, 1.0f};
constexpr Color BAD_CALIBRATION_COLOR{0.95f, 0.35f, 0.30f, 1.0f};
constexpr Color ILLUSTRATION_COLOR{0.85f, 0.92f, 1.0f, 1.0f};
// The logo's drone hovers left of the button column, between the title and the version label; its motion
// takes it up to 100 units below where it is placed.
constexpr Vector2 LOGO_DRONE_SIZE{500, 500};
constexpr Vector2 LOGO_POSITION{-800, -70};
// Half of the drone's travel of 100, so it moves between 50 and -50, evenly about the middle of
// the logo's rectangle.
constexpr float LOGO_DRONE_TOP_Y = 50;

// A scrollbar on its rectangle, its handle filling it.
Scrollbar* AddScrollbar(RectTransform* barRect, Scrollbar::Direction direction) {
    RectTransform* handle = UiBuilders::CreateStretched("Handle", barRect);
    // The empty pointer is written with its type to pick the overload that takes a sprite and not
    // the one that takes a sprite's name. Without a sprite the handle is a plain coloured
    // rectangle.
    UiBuilders::AddImage(handle, std::shared_ptr<Sprite>(), SCROLL_HANDLE_COLOR, false);
    auto* scrollbar = barRect->GetGameObject()->AddComponent<Scrollbar>();
    scrollbar->SetHandleRect(handle);
    scrollbar->SetDirection(direction);
    return scrollbar;
}

// `term` is a localisation key, not the text to show. The height is left to the caller because the
// screens have content of different heights below the title.
void AddTitle(RectTransform* screen, const std::string& term, float y) {
    UiBuilders::AddTermText(UiBuilders::CreateRect("Title", screen, {2000, 120}, {0, y}), term,
                            TITLE_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TITLE_COLOR);
}

// A framed picture; the frame is drawn over the picture's edge.
Image* AddFramedPicture(const std::string& name, RectTransform* parent, Vector2 size, Vector2 position) {
    // The picture comes back without a sprite; the loading and track screens pass it to their
    // controllers. Both use a 16:9 size (1280 by 720, 960 by 540), the shape of the 256 by 144 map
    // tiles, and keeping the aspect stops any other picture from being distorted.
    RectTransform* rect = UiBuilders::CreateRect(name, parent, size, position);
    Image* picture = rect->GetGameObject()->AddComponent<Image>();
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    UiBuilders::AddImage(UiBuilders::CreateStretched("Frame", rect),
                         UiBuilders::LoadSprite("outline_rounded", PANEL_BORDER), FRAME_COLOR, false);
    return picture;
}

NimbrelButton* TermButton(const std::string& name, RectTransform* parent, Vector2 position,
                          const std::string& term) {
    NimbrelButton* button = WidgetContent::CreateButton(name, parent, WidgetContent::ButtonKind::DESKTOP,
                                                        MENU_BUTTON_SIZE, position);
    // Localize goes on the label's own object, next to the text it fills, and not on the button.
    button->Text()->GetGameObject()->AddComponent<Localize>()->SetTerm(term);
    return button;
}

// A column of buttons from the top, linked up and down for the keyboard.
std::vector<NimbrelButton*> ButtonColumn(
    RectTransform* parent, float topY,
    const std::vector<std::pair<std::string, std::string>>& namesAndTerms) {
    // Filled in the order of the given list. The callers pick buttons by index, so that order is
    // part of what this function promises.
    std::vector<NimbrelButton*> buttons;
    float y = topY;
    for (const auto& [name, term] : namesAndTerms) {
        buttons.push_back(TermButton(name, parent, {0, y}, term));
        y -= MENU_BUTTON_STEP;
    }
    auto node = [](NimbrelButton* b) { return NimbrelNavigationElement::Of(b); };
    // The ends are not joined: the first button gets no Up and the last no Down, so six buttons
    // have five links each way. Comparing i + 1 with the size, and not i with size - 1, keeps the
    // unsigned arithmetic from wrapping on an empty list.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) node(buttons[i])->Up = node(buttons[i - 1]);
        if (i + 1 < buttons.size()) node(buttons[i])->Down = node(buttons[i + 1]);
    }
    return buttons;
}

}  // namespace

// The names registered here are the ones BuildMapScreen and BuildTrackScreen hand to their
// controllers. The roots are made with a RectTransform because the instances are placed by layout
// groups.
void MenuScreens::RegisterTemplates() {
    Templates::RegisterWith<RectTransform>(MAP_RECTANGLE_TEMPLATE, [](GameObject& root) {
        WidgetContent::BuildMapRectangle(root);
        // The tag is UINavigationController's own constant, so the tile and the navigation cannot
        // drift apart in spelling.
        root.SetTag(UINavigationController::MAP_RECTANGLE_TAG);
    });
    Templates::RegisterWith<RectTransform>(TRACK_BUTTON_TEMPLATE, [](GameObject& root) {
        // The size has to be set on the template itself: the track list's layout group does not
        // control child sizes, so an instance keeps this 900 by 84.
        root.GetTransformAs<RectTransform>()->SetSizeDelta(TRACK_BUTTON_SIZE);
        WidgetContent::BuildButton(root, WidgetContent::ButtonKind::DESKTOP);
    });
}

void MenuScreens::BuildMainMenu(RectTransform* screen, const PromoSource& promo) {
    ConstructionScope scope;
    AddTitle(screen, "Main Menu/Title", 400);
    // Six buttons from 230 down in steps of 122 put the last one at 230 - 5 * 122 = -380, with its
    // lower edge at -430. The object names are also paths for the keyboard navigation.
    std::vector<NimbrelButton*> b =
        ButtonColumn(screen, 230,
                     {{"Quick Fly Button", "Main Menu/Quick Fly"},
                      {"Fly Button", "Main Menu/Fly"},
                      {"Training Button", "Main Menu/Training"},
                      {"Settings Button", "Main Menu/Settings"},
                      {"Joystick Calibration Button", "Main Menu/Joystick Calibration"},
                      {"Exit Button", "Main Menu/Exit"}});
    auto* listener = screen->GetGameObject()->AddComponent<MainMenuButtonListener>();
    // Buttons are matched by position, so adding or moving an entry in the column above means
    // changing these arguments as well.
    listener->SetButtons(b[0], b[1], b[2], b[3], b[4], b[5]);
    listener->SetTerms("User Display Notification/Joystick Not Calibrated",
                       "User Display Notification/Calibration Disabled",
                       "User Display Notification/No Controller");
    OverlayContent::BuildBanner(screen, promo);
    OverlayContent::BuildVersionLabel(screen);

    // The outer rectangle keeps the logo's place while the drone inside it moves. Centred at -800
    // and 500 wide, it ends at -550, well left of the buttons, which begin at -320.
    RectTransform* logo = UiBuilders::CreateRect("Logo", screen, LOGO_DRONE_SIZE, LOGO_POSITION);
    RectTransform* droneRect =
        UiBuilders::CreateRect("Logo Drone", logo, LOGO_DRONE_SIZE, {0, LOGO_DRONE_TOP_Y});
    Image* drone = UiBuilders::AddImage(droneRect, "logo_drone", {1, 1, 1, 1});
    drone->SetPreserveAspect(true);
    // The mover sits on the drone's own rectangle, so the holder and the rest of the menu stay
    // still.
    droneRect->GetGameObject()->AddComponent<NimbrelDroneVerticalMove>()->SetImage(drone);
}

void MenuScreens::BuildPauseMenu(RectTransform* screen) {
    ConstructionScope scope;
    AddTitle(screen, "Ingame Menu/Paused", 360);
    // Five buttons from 190 reach down to 190 - 4 * 122 = -298. Settings and Exit use the main
    // menu's terms, so their wording is the same in both menus.
    std::vector<NimbrelButton*> b = ButtonColumn(screen, 190,
                                                 {{"Resume Button", "Ingame Menu/Resume"},
                                                  {"Restart Button", "Ingame Menu/Restart"},
                                                  {"Settings Button", "Main Menu/Settings"},
                                                  {"Main Menu Button", "Ingame Menu/Main Menu"},
                                                  {"Exit Button", "Main Menu/Exit"}});
    // Index order again stands for meaning: resume, restart, settings, main menu, exit.
    screen->GetGameObject()->AddComponent<IngameMenuButtonListener>()->SetButtons(b[0], b[1], b[2], b[3],
                                                                                  b[4]);
}

void MenuScreens::BuildLoadingScreen(RectTransform* screen) {
    ConstructionScope scope;
    // At 720 high and centred on 70 the picture ends at -290. The text below is 90 high around
    // -380 and starts at -335, which leaves 45 between them.
    Image* picture = AddFramedPicture("Map Picture", screen, {1280, 720}, {0, 70});
    UiBuilders::AddTermText(UiBuilders::CreateRect("Loading Text", screen, {1600, 90}, {0, -380}),
                            "Loading Screen/Loading", HEADING_FONT_SIZE, TextAnchor::MIDDLE_CENTER,
                            INFO_COLOR);
    // The picture is handed over still blank, as the map to show is not known while the screens
    // are being built.
    screen->GetGameObject()->AddComponent<LoadingSceneMenuController>()->SetImage(picture);
}

void MenuScreens::BuildMapScreen(RectTransform* screen) {
    ConstructionScope scope;
    AddTitle(screen, "Choose Map/Title", 380);
    // The tiles in a row that scrolls sideways once more maps than fit are listed; fewer stay centred.
    RectTransform* viewport = UiBuilders::CreateRect("Map Rectangles", screen, MAP_ROW_SIZE, {0, -20});
    // A mask takes its shape from an image on the same object, so one is added. It is transparent
    // and its graphic is not shown, so all it does is clip the tiles.
    viewport->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    viewport->GetGameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    // At least as wide as the view, so a short row stays centred; a long one starts at its first tile.
    RectTransform* row = UiBuilders::CreateRect("Map Tiles", viewport, {0, 0});
    // Anchored to the view's left edge over its full height, with the pivot on the left as well.
    // The row therefore grows to the right when tiles are added, and position 0 keeps its first
    // tile in view.
    row->SetAnchors({0, 0}, {0, 1});
    row->SetPivot({0, 0.5f});
    row->SetSizeDelta({MAP_ROW_SIZE.x, 0});
    row->SetAnchoredPosition({0, 0});
    // The fitter below sets the row to its preferred width, which does not go under this minimum.
    // Without it a short row would shrink to its tiles and sit at the left edge, not in the
    // middle.
    row->GetGameObject()->AddComponent<LayoutElement>()->SetMinWidth(MAP_ROW_SIZE.x);
    auto* layout = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(60);
    // Room for a tile's glow at either end, so the mask does not cut it.
    layout->SetPadding({MAP_ROW_PADDING, MAP_ROW_PADDING, 0, 0});
    layout->SetChildAlignment(TextAnchor::MIDDLE_CENTER);
    // With child control and forced expansion off, the group just places the tiles and each keeps
    // the size its template gave it.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Tiles are added after the screen is built, so the width has to follow the content for the
    // scroll range to be right.
    row->GetGameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PREFERRED_SIZE);
    auto* scroll = viewport->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(row);
    scroll->SetViewport(viewport);
    scroll->SetVertical(false);
    // Clamped movement stops at the first and last tile, with no pull past the ends.
    scroll->SetMovementType(ScrollRect::MovementType::CLAMPED);
    // The row's scroll position, which the keyboard focus moves along with it.
    RectTransform* barRect = UiBuilders::CreateRect("Scrollbar", viewport, {0, 8});
    // A child of the viewport and not of the row, so the bar stays at the bottom edge while the
    // tiles scroll.
    barRect->SetAnchors({0, 0}, {1, 0});
    barRect->SetPivot({0.5f, 0});
    // The anchors span the view's width, so a negative x is an inset: 2300 - 2 * 70 = 2160, in
    // line with the padding around the tiles.
    barRect->SetSizeDelta({-2 * MAP_ROW_PADDING, 8});
    scroll->SetHorizontalScrollbar(AddScrollbar(barRect, Scrollbar::Direction::LEFT_TO_RIGHT));
    // Three maps fit and show no bar under them.
    scroll->SetScrollbarsAutoHide(true);

    // The controller gets everything it needs to make the tiles: the template's name, the row to
    // put them in and the maps to show.
    auto* controller = screen->GetGameObject()->AddComponent<ChooseMapButtonController>();
    controller->SetPrefabNimbrelMapRectangle(MAP_RECTANGLE_TEMPLATE);
    controller->SetTransformRectanglesParent(row);
    controller->SetMaps(CreateMapCatalogue());
    screen->GetGameObject()->AddComponent<ChooseMapButtonListener>();
}

void MenuScreens::BuildTrackScreen(RectTransform* screen) {
    ConstructionScope scope;
    AddTitle(screen, "Choose Track/Title", 440);

    // Left: the chosen map and what the hovered track is like.
    constexpr float LEFT_X = -560;
    // This column is 960 wide around -560 and ends at -80. The track list, 960 wide around 600,
    // begins at 120, so the two halves stay 200 apart.
    Image* picture = AddFramedPicture("Selected Map", screen, {960, 540}, {LEFT_X, 80});
    Text* mapTitle =
        UiBuilders::AddText(UiBuilders::CreateRect("Map Title", screen, {960, 80}, {LEFT_X, -250}),
                            HEADING_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TITLE_COLOR);
    // Adds a label and its value, both stretched over the whole row, one aligned left and the
    // other right, so no column widths need to be set. The value's text is returned so that the
    // listener can fill it.
    auto infoRow = [&](const std::string& name, const std::string& term, float y) {
        RectTransform* row = UiBuilders::CreateRect(name, screen, {960, 64}, {LEFT_X, y});
        RectTransform* label = UiBuilders::CreateStretched("Label", row);
        UiBuilders::AddTermText(label, term, INFO_FONT_SIZE, TextAnchor::MIDDLE_LEFT, INFO_COLOR);
        RectTransform* value = UiBuilders::CreateStretched("Value", row);
        Text* text = UiBuilders::AddText(value, INFO_FONT_SIZE, TextAnchor::MIDDLE_RIGHT, TITLE_COLOR);
        // A placeholder from the listener itself, so the row looks the same before a track is
        // shown as when the listener uses that constant.
        text->SetText(ChooseTrackButtonListener::EMPTY_TRACK_STATUS);
        return text;
    };
    Text* length = infoRow("Track Length", "Choose Track/Length", -340);
    Text* bestTime = infoRow("Best Time On Track", "Choose Track/Best Time", -410);

    // Right: the track list, scrolled inside its viewport when it is longer.
    RectTransform* viewport =
        UiBuilders::CreateRect("Track List", screen, {TRACK_BUTTON_SIZE.x + 60, 760}, {600, -50});
    // Clips as in the map row: a hidden, transparent image gives the mask its shape.
    viewport->GetGameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Image* viewportImage = viewport->GetGameObject()->AddComponent<Image>();
    viewportImage->SetColor({0, 0, 0, 0});
    RectTransform* content = UiBuilders::CreateRect("Track Buttons", viewport, {0, 0});
    // Spans the view's width from its top edge, and the pivot is at the top too. The list grows
    // downwards and starts at its first track.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    auto* column = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(14);
    column->SetPadding({0, 0, 20, 20});
    column->SetChildAlignment(TextAnchor::UPPER_CENTER);
    // Buttons keep their template size of 900 by 84, which leaves 30 free on either side of the
    // 960 wide view.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    auto* fitter = content->GetGameObject()->AddComponent<ContentSizeFitter>();
    // The height follows the buttons: 84 each, 14 between them and 40 of padding. Seven make 588 +
    // 84 + 40 = 712 and fit the 760 high view; eight make 810 and have to scroll.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PREFERRED_SIZE);
    auto* scroll = viewport->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::CLAMPED);
    // The list's scroll position, which the keyboard focus moves along with it.
    RectTransform* barRect = UiBuilders::CreateRect("Scrollbar", viewport, {8, 0}, {0, 0});
    // Runs along the view's right edge over its full height. Being 8 wide, it lies within the 30
    // left free beside the buttons and does not cover them.
    barRect->SetAnchors({1, 0}, {1, 1});
    barRect->SetPivot({1, 0.5f});
    scroll->SetVerticalScrollbar(AddScrollbar(barRect, Scrollbar::Direction::BOTTOM_TO_TOP));

    auto* listener = screen->GetGameObject()->AddComponent<ChooseTrackButtonListener>();
    listener->SetPrefabNimbrelButtonLong(TRACK_BUTTON_TEMPLATE);
    // Buttons go under the scrolled content, not the viewport, as the layout group and the fitter
    // work on that object.
    listener->SetTransformButtonsParent(content);
    listener->SetMapParts(picture, mapTitle);
    // The best time comes first here, although the length is the upper row on screen. Both are
    // text pointers, so a swap would compile and show the values in the wrong rows.
    listener->SetTrackInfoTexts(bestTime, length);
}

namespace {

using CalibrationView = JoystickCalibrationView;

// Two handles to one view: the rectangle to build children under, and the group by which the
// calibration view shows or hides it.
struct CalibrationLayer {
    RectTransform* Rect;
    CanvasGroup* Group;
};

// One of the screen's two views, shown or hidden as a whole by its canvas group.
CalibrationLayer AddCalibrationLayer(RectTransform* screen, const std::string& name, float alpha) {
    // Both views fill the same screen, so the hidden one must not take input. `alpha` decides all
    // of it: 1 gives a visible, usable view and 0 an invisible one closed to input. The object
    // itself stays active either way.
    RectTransform* rect = UiBuilders::CreateStretched(name, screen);
    auto* group = rect->GetGameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
    group->SetInteractable(alpha > 0);
    group->SetBlocksRaycasts(alpha > 0);
    return {rect, group};
}

// A bar: a dim track with the filled part over it.
Image* AddBar(const std::shared_ptr<Sprite>& sprite, const std::string& name, RectTransform* parent,
              Vector2 size, Vector2 position, Color color) {
    RectTransform* track = UiBuilders::CreateRect(name, parent, size, position);
    UiBuilders::AddImage(track, sprite, BAR_TRACK_COLOR, false);
    RectTransform* fillRect = UiBuilders::CreateStretched("Fill", track);
    Image* fill = fillRect->GetGameObject()->AddComponent<Image>();
    fill->SetSprite(sprite);
    // As a horizontal filled image its visible length follows the fill amount, 0 for empty and 1
    // for full, so a live value is shown without resizing the rectangle.
    fill->SetType(Image::Type::FILLED);
    fill->SetFillMethod(Image::FillMethod::HORIZONTAL);
    // Half full suits a channel whose input rests in the middle. The progress bars use this
    // function too and are set back to 0 by their builder.
    fill->SetFillAmount(0.5f);
    fill->SetColor(color);
    fill->SetRaycastTarget(false);
    return fill;
}

// A channel's row: its name, the live bar, the assigned/unassigned icon and the invert choice.
NimbrelToggleElement* AddChannelRow(CalibrationView* view, CalibrationView::Channel channel, const char* term,
                                    RectTransform* inputRect, float y,
                                    const std::shared_ptr<Sprite>& barSprite) {
    // "Joystick Calibration/" is 21 characters long, so the term "Joystick Calibration/Throttle"
    // names the row "Throttle". A term shorter than that prefix would make substr throw.
    RectTransform* row = UiBuilders::CreateRect(std::string(term).substr(21), inputRect, {2000, 70}, {0, y});
    UiBuilders::AddTermText(UiBuilders::CreateRect("Label", row, {420, 70}, {CHANNEL_LABEL_X + 210, 0}), term,
                            INFO_FONT_SIZE, TextAnchor::MIDDLE_LEFT, TITLE_COLOR);
    // Columns from the left: the label ends at -580, this bar runs from -520 to 240, the icon from
    // 292 to 348 and the invert choice begins at 540. Widening one means checking the next.
    Image* value = AddBar(barSprite, "Value", row, {760, 26}, {-140, 0}, FRAME_COLOR);
    RectTransform* iconRect = UiBuilders::CreateRect("Status", row, {56, 56}, {320, 0});
    Image* icon = iconRect->GetGameObject()->AddComponent<Image>();
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    // The icon has no picture yet; the two status sprites and their colours go to the view
    // separately, through SetStatusLook.
    view->SetChannelImages(channel, value, icon);
    float top = SettingRows::OPTION_ROW_HEIGHT / 2;
    NimbrelToggleElement* invert = SettingRows::CreateOptionRow("Invert", row, {}, INVERT_CHOICE_WIDTH, top);
    // Replaces the position the option row was created with, putting the choice in the invert
    // column at the middle height of its channel's row.
    invert->GetGameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({INVERT_X, 0});
    view->SetInvertChoice(channel, invert);
    return invert;
}

// The input view: one row per channel, its invert choice on the right, the start button under them.
NimbrelButton* BuildCalibrationInputView(CalibrationView* view, RectTransform* inputRect,
                                         const std::shared_ptr<Sprite>& barSprite) {
    UiBuilders::AddTermText(
        UiBuilders::CreateRect("Channel Heading", inputRect, {500, 60}, {CHANNEL_LABEL_X + 250, 320}),
        "Joystick Calibration/Channel", INFO_FONT_SIZE, TextAnchor::MIDDLE_LEFT, INFO_COLOR);
    UiBuilders::AddTermText(
        UiBuilders::CreateRect("Invert Heading", inputRect, {INVERT_CHOICE_WIDTH, 60}, {INVERT_X, 320}),
        "Joystick Calibration/Invert", INFO_FONT_SIZE, TextAnchor::MIDDLE_CENTER, INFO_COLOR);
    // The order gives both the rows from top to bottom and the path of the keyboard focus. Each
    // term has to keep the shared prefix, because AddChannelRow cuts it off to name the row.
    const std::pair<CalibrationView::Channel, const char*> channels[] = {
        {CalibrationView::THROTTLE, "Joystick Calibration/Throttle"},
        {CalibrationView::YAW, "Joystick Calibration/Yaw"},
        {CalibrationView::PITCH, "Joystick Calibration/Pitch"},
        {CalibrationView::ROLL, "Joystick Calibration/Roll"},
        {CalibrationView::RESET, "Joystick Calibration/Reset"},
        {CalibrationView::ARM, "Joystick Calibration/Arm"},
        {CalibrationView::FLIGHT_MODE, "Joystick Calibration/Flight Mode"}};
    std::vector<Component*> invertColumn;
    // Seven rows in steps of 80 run from 240 to -240, between the headings at 320 and the start
    // button at -420.
    float y = 240;
    for (const auto& [channel, term] : channels) {
        invertColumn.push_back(AddChannelRow(view, channel, term, inputRect, y, barSprite));
        y -= CHANNEL_ROW_STEP;
    }
    NimbrelButton* start =
        TermButton("Start Calibration Button", inputRect, {0, -420}, "Joystick Calibration/Start");
    // The choices stack down to the start button, which leads back up to the last of them.
    invertColumn.push_back(start);
    SettingRows::LinkColumn(invertColumn);
    return start;
}

// The controller-type choice that opens the procedure.
RectTransform* BuildCalibrationTypePick(CalibrationView* view, RectTransform* processRect,
                                        NimbrelButton* start) {
    // The one part of the process view that is left active, so it is what the user meets first
    // when that view is shown.
    RectTransform* typePick = UiBuilders::CreateStretched("Type Pick", processRect);
    UiBuilders::AddTermText(UiBuilders::CreateRect("Question", typePick, {2000, 90}, {0, 160}),
                            "Joystick Calibration/Choose Type", HEADING_FONT_SIZE, TextAnchor::MIDDLE_CENTER,
                            TITLE_COLOR);
    // At 640 wide and 370 either side of the middle, the two buttons leave a gap of 100 between
    // them.
    NimbrelButton* radio = TermButton("FPV Radio Transmitter Button", typePick, {-370, -20},
                                      "Joystick Calibration/FPV Radio Transmitter");
    NimbrelButton* gamepad =
        TermButton("Regular Joystick Button", typePick, {370, -20}, "Joystick Calibration/Regular Joystick");
    auto node = [](NimbrelButton* b) { return NimbrelNavigationElement::Of(b); };
    // Side by side, so they are linked left and right, unlike the up and down links of the menu
    // columns.
    node(radio)->Right = node(gamepad);
    node(gamepad)->Left = node(radio);
    // The view takes its three buttons in one call. The start button belongs to the input view,
    // which therefore has to be built before this one.
    view->SetButtons(start, radio, gamepad);
    return typePick;
}

// Phase views start switched off, as the type choice comes first. They are handed to the
// calibration view, which holds all three to switch between them.
RectTransform* AddPhaseView(RectTransform* processRect, const std::string& name) {
    RectTransform* rect = UiBuilders::CreateStretched(name, processRect);
    rect->GetGameObject()->SetActive(false);
    return rect;
}

// The stick and the switch phases: an instruction and a progress bar each, the stick phases a hint too.
void BuildCalibrationPhaseViews(CalibrationView* view, RectTransform* processRect, RectTransform* typePick,
                                const std::shared_ptr<Sprite>& barSprite) {
    RectTransform* analog = AddPhaseView(processRect, "Analog View");
    Text* hint = UiBuilders::AddText(UiBuilders::CreateRect("Hint", analog, {2000, 60}, {0, 320}),
                                     INFO_FONT_SIZE, TextAnchor::MIDDLE_CENTER, INFO_COLOR);
    Text* analogText =
        UiBuilders::AddText(UiBuilders::CreateRect("Instruction", analog, {2100, 90}, {0, 230}),
                            HEADING_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TITLE_COLOR);
    Image* analogBar = AddBar(barSprite, "Progress", analog, {1100, 30}, {0, -330}, FRAME_COLOR);
    // Progress begins empty, so the half-full start that AddBar gives is overridden.
    analogBar->SetFillAmount(0);
    RectTransform* switches = AddPhaseView(processRect, "Switch View");
    // The instruction and the bar sit at the same positions and sizes as in the stick view, so
    // nothing jumps when one phase gives way to the other.
    Text* switchText =
        UiBuilders::AddText(UiBuilders::CreateRect("Instruction", switches, {2100, 90}, {0, 230}),
                            HEADING_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TITLE_COLOR);
    Image* switchBar = AddBar(barSprite, "Progress", switches, {1100, 30}, {0, -330}, FRAME_COLOR);
    switchBar->SetFillAmount(0);
    view->SetProcessViews(typePick->GetGameObject(), analog->GetGameObject(), switches->GetGameObject());
    view->SetProgressBars(analogBar, switchBar);
    // The switch phase has no hint of its own, so there are three texts for two views: the hint,
    // the stick instruction and the switch instruction.
    view->SetTexts(hint, analogText, switchText);
}

// Stacks seven pictures in one place, all switched off, and registers each with the view under its
// own key. They hang on the process view and not on a phase view, so stick and switch pictures are
// handled alike.
void BuildCalibrationIllustrations(CalibrationView* view, RectTransform* processRect) {
    const std::pair<CalibrationView::Illustration, const char*> illustrations[] = {
        {CalibrationView::PITCH_GRAPHICS, "calibration_pitch"},
        {CalibrationView::ROLL_GRAPHICS, "calibration_roll"},
        {CalibrationView::THROTTLE_GRAPHICS, "calibration_throttle"},
        {CalibrationView::YAW_GRAPHICS, "calibration_yaw"},
        {CalibrationView::RADIO_SWITCHES_GRAPHICS, "calibration_switches"},
        {CalibrationView::SWEEP_GRAPHICS, "calibration_sweep"},
        {CalibrationView::CENTER_GRAPHICS, "calibration_center"}};
    for (const auto& [which, sprite] : illustrations) {
        // 280 high around -30, a picture covers 110 to -170 and stays clear of the instruction at
        // 230 and the progress bar at -330. The sprite's name serves as object name and as file
        // name.
        RectTransform* rect = UiBuilders::CreateRect(sprite, processRect, {560, 280}, {0, -30});
        Image* picture = rect->GetGameObject()->AddComponent<Image>();
        picture->SetSprite(Sprite::LoadPng(AssetPath(std::string("sprites/") + sprite + ".png")));
        picture->SetPreserveAspect(true);
        picture->SetColor(ILLUSTRATION_COLOR);
        picture->SetRaycastTarget(false);
        rect->GetGameObject()->SetActive(false);
        view->SetIllustration(which, rect->GetGameObject());
    }
}

// These are localisation keys, not texts. Designated initialisers must follow the order in which
// the struct declares its members, so a new term has to go in at the matching place.
CalibrationView::Terms CalibrationTerms() {
    return {.KeepMovingTheStick = "Joystick Calibration/Keep Moving",
            .MovePitch = "Joystick Calibration/Move Pitch",
            .MoveRoll = "Joystick Calibration/Move Roll",
            .MoveThrottle = "Joystick Calibration/Move Throttle",
            .MoveYaw = "Joystick Calibration/Move Yaw",
            .MoveReset = "Joystick Calibration/Move Reset",
            .MoveArm = "Joystick Calibration/Move Arm",
            .MoveFlightMode = "Joystick Calibration/Move Flight Mode",
            .Move360 = "Joystick Calibration/Move 360",
            .MoveCenter = "Joystick Calibration/Move Center",
            .Done = "Joystick Calibration/Done",
            .SupportedButNotPreferred = "Joystick Calibration/Supported But Not Preferred"};
}

}  // namespace

void MenuScreens::BuildCalibrationScreen(RectTransform* screen) {
    ConstructionScope scope;
    AddTitle(screen, "Joystick Calibration/Title", 440);
    // The view is created before its parts because each helper below registers what it builds with
    // it.
    auto* view = screen->GetGameObject()->AddComponent<JoystickCalibrationView>();
    // Loaded once and shared by nine bars: seven channel values and two progress bars.
    const std::shared_ptr<Sprite> barSprite = Sprite::LoadPng(AssetPath("sprites/bar.png"), {4, 4, 4, 4});

    // The screen opens on this view: it starts at alpha 1 and the process view at 0.
    const CalibrationLayer input = AddCalibrationLayer(screen, "Input View", 1);
    NimbrelButton* start = BuildCalibrationInputView(view, input.Rect, barSprite);
    view->SetStatusLook(Sprite::LoadPng(AssetPath("sprites/calibration_correct.png")),
                        Sprite::LoadPng(AssetPath("sprites/calibration_incorrect.png")),
                        GOOD_CALIBRATION_COLOR, BAD_CALIBRATION_COLOR);

    // The process view: the type choice, then the stick and the switch phases.
    const CalibrationLayer process = AddCalibrationLayer(screen, "Calibration Process", 0);
    // The groups alone are passed on, as they are enough to swap the two views.
    view->SetLayers(input.Group, process.Group);
    // The returned rectangle goes on to the phase builder, which gives all three steps to the view
    // in one call.
    RectTransform* typePick = BuildCalibrationTypePick(view, process.Rect, start);
    BuildCalibrationPhaseViews(view, process.Rect, typePick, barSprite);
    BuildCalibrationIllustrations(view, process.Rect);
    view->SetTerms(CalibrationTerms());
}

}  // namespace nimbrel
