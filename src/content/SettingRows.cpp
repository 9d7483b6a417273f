/*
 * Builds the rows of the settings pages out of plain UI objects and links them for navigation. The
 * row builders share CreateRow, which makes the panel, highlight, title and navigation node; each
 * then adds its own controls and puts its widget on the same object as the node. The caller's `y`
 * goes in as the top edge of the row and comes back moved down by the row's height and the gap, so
 * calling the builders one after another stacks the rows. LinkColumn runs last, on the finished
 * widgets, and finds their nodes through them.
 */
#include "content/SettingRows.h"

#include <vector>

#include "content/AudioAssets.h"
#include "content/UiBuilders.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "widgets/CustomSlider.h"
#include "widgets/NimbrelMSliderElement.h"
#include "widgets/NimbrelMToggleButton.h"
#include "widgets/NimbrelMToggleElement.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleElement.h"

namespace nimbrel {
namespace {

using R = SettingRows;
// How far an option's arrows sit from the row's edge.
constexpr float ARROW_INSET = 40;
// The second line of a slider row (its bar), from its centre.
constexpr float SECOND_LINE_Y = -R::SLIDER_ROW_HEIGHT / 2 + 24;
// The buttons' line lies at -54 + 26 = -28 from the row's centre, so buttons 40 high reach from
// -48 to -8. That leaves 6 above the row's lower edge at -54 and keeps them below the title, whose
// middle is at 54 - 38 = 16.
constexpr float TOUCH_BUTTON_HEIGHT = 40;
constexpr float TOUCH_BUTTON_SPACING = 14;
constexpr float TOUCH_STRIP_INSET = 28;
// The buttons' line of a touch option row, from its centre: clear of the title and of the row's edge.
constexpr float TOUCH_BUTTONS_Y = -R::TOUCH_OPTION_ROW_HEIGHT / 2 + 26;
// The chosen option stands out brighter than the others.
constexpr Color TOUCH_OPTION_CHOSEN{0.40f, 0.78f, 1.0f, 1.0f};
constexpr Color TOUCH_OPTION_OTHER{0.55f, 0.60f, 0.68f, 1.0f};

// A row: a resting panel (the pointer target), the highlight over it, the title on the left, and the
// highlight component with its navigation node.
struct Row {
    // All three belong to one game object. The callers add their toggle or slider to that object
    // too, so a widget can stand for its whole row.
    RectTransform* Rect;
    NimbrelOptionElement* Option;
    NimbrelNavigationElement* Node;
};

// `position` is the centre of the row, which is why the callers pass `y` minus half the height.
// `titleTop` is the distance from the row's upper edge down to the title's box.
Row CreateRow(const std::string& name, Transform* parent, const std::string& titleTerm, Vector2 size,
              Vector2 position, float titleTop) {
    RectTransform* rect = UiBuilders::CreateRect(name, parent, size, position);
    // The resting colour is in the picture: the highlight puts the resting image back to white.
    Image* rest =
        UiBuilders::AddImage(rect, UiBuilders::LoadSprite("row_rest", R::PANEL_BORDER), Color::White(), true);
    // Stretched over the row and not a pointer target, so the resting panel underneath keeps
    // receiving the pointer.
    Image* highlight =
        UiBuilders::AddImage(UiBuilders::CreateStretched("Highlight", rect),
                             UiBuilders::LoadSprite("outline_rounded", R::PANEL_BORDER), R::ACCENT, false);
    // Off at the start, so a new row shows its resting look.
    highlight->SetEnabled(false);
    // Hung from the upper left corner and as tall as a desktop option row whatever the row's own
    // height. In a slider row of 104 the title therefore sits in the upper 76 and leaves the lower
    // part to the bar.
    RectTransform* titleRect = UiBuilders::CreateRect("Title", rect, {size.x * 0.5f, R::OPTION_ROW_HEIGHT});
    titleRect->SetAnchors({0, 1}, {0, 1});
    titleRect->SetPivot({0, 1});
    titleRect->SetAnchoredPosition({28, -titleTop});
    Text* title =
        R::AddText(titleRect, R::ROW_FONT_SIZE, TextAnchor::MIDDLE_LEFT, R::TEXT_INACTIVE, titleTerm);
    auto* option = rect->GetGameObject()->AddComponent<NimbrelOptionElement>();
    option->SetImages(highlight, rest);
    option->SetText(title);
    option->SetTextColors(R::TEXT_INACTIVE, R::TEXT_ACTIVE);
    option->SetAudioClipHoverBegin(AudioAssets::Clip("highlight_hover.wav"));
    auto* node = rect->GetGameObject()->AddComponent<NimbrelNavigationElement>();
    // The node works through the option component, so navigation reaches the same highlight.
    node->Base = option;
    return {rect, option, node};
}

// The sprite's name also names the object. `anchor` serves as both minimum and maximum, which
// keeps the arrow at 34 x 34 and makes `position` an offset from that point of the row.
Image* AddArrow(RectTransform* row, const std::string& sprite, Vector2 position, Vector2 anchor) {
    RectTransform* rect = UiBuilders::CreateRect(sprite, row, {34, 34});
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    Image* image = UiBuilders::AddImage(rect, UiBuilders::LoadSprite(sprite), R::TEXT_INACTIVE, false);
    image->SetPreserveAspect(true);
    return image;
}

NimbrelToggleElement* CreateTouchOptionRow(const std::string& name, Transform* parent,
                                           const std::string& titleTerm, float width, float& y) {
    Row row = CreateRow(name, parent, titleTerm, {width, R::TOUCH_OPTION_ROW_HEIGHT},
                        {0, y - R::TOUCH_OPTION_ROW_HEIGHT / 2}, 0);
    // Moved only after the row is placed, as the placing reads the old value: from 0 the row is
    // centred at -54 and the next one starts at -118.
    y -= R::TOUCH_OPTION_ROW_HEIGHT + R::ROW_GAP;
    RectTransform* strip = UiBuilders::CreateRect(
        "Options", row.Rect, {width - 2 * TOUCH_STRIP_INSET, TOUCH_BUTTON_HEIGHT}, {0, TOUCH_BUTTONS_Y});
    auto* layout = strip->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(TOUCH_BUTTON_SPACING);
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(true);
    std::vector<NimbrelMToggleButton*> buttons;
    for (int i = 0; i < R::TOUCH_OPTION_BUTTONS; ++i) {
        // The width of 0 is a placeholder, since the layout group controls the width of its
        // children.
        RectTransform* rect =
            UiBuilders::CreateRect("Option " + std::to_string(i), strip, {0, TOUCH_BUTTON_HEIGHT});
        UiBuilders::AddImage(rect, UiBuilders::LoadSprite("outline_rounded", R::PANEL_BORDER), R::BAR_REST,
                             true);
        // Every shown option gets the same share of the strip, whatever its picture's own size.
        auto* share = rect->GetGameObject()->AddComponent<LayoutElement>();
        // With nothing preferred, the whole strip is shared out by flexible width. In a row 1500
        // wide the strip has 1444; five buttons with four gaps of 14 get 277.6 each, and three
        // with two gaps get 472.
        share->SetPreferredWidth(0);
        share->SetFlexibleWidth(1);
        Text* label = R::AddText(UiBuilders::CreateStretched("Text", rect), R::END_FONT_SIZE,
                                 TextAnchor::MIDDLE_CENTER, TOUCH_OPTION_OTHER);
        // AddText adds no Localize when it gets no term, so this is the label's only one.
        label->GetGameObject()->AddComponent<Localize>();
        auto* button = rect->GetGameObject()->AddComponent<NimbrelMToggleButton>();
        button->SetText(label);
        buttons.push_back(button);
    }
    auto* toggle = row.Rect->GetGameObject()->AddComponent<NimbrelMToggleElement>();
    toggle->SetButtons(layout, buttons);
    toggle->SetColors(TOUCH_OPTION_CHOSEN, TOUCH_OPTION_OTHER);
    toggle->SetAudioClipClick(AudioAssets::Clip("selector_step.wav"));
    return toggle;
}

}  // namespace

Text* SettingRows::AddText(RectTransform* rect, float fontSize, TextAnchor alignment, Color color,
                           const std::string& term) {
    Text* text = UiBuilders::AddText(rect, fontSize, alignment, color);
    text->SetHorizontalOverflow(Text::HorizontalOverflow::OVERFLOW);
    // Without a term the caller is free to write the text itself or to add its own Localize.
    if (!term.empty()) rect->GetGameObject()->AddComponent<Localize>()->SetTerm(term);
    return text;
}

NimbrelToggleElement* SettingRows::CreateOptionRow(const std::string& name, Transform* parent,
                                                   const std::string& titleTerm, float width, float& y,
                                                   Variant variant) {
    // The touch builder moves `y` itself, so this must return before the desktop lines move it a
    // second time.
    if (variant == Variant::TOUCH) return CreateTouchOptionRow(name, parent, titleTerm, width, y);
    Row row =
        CreateRow(name, parent, titleTerm, {width, OPTION_ROW_HEIGHT}, {0, y - OPTION_ROW_HEIGHT / 2}, 0);
    y -= OPTION_ROW_HEIGHT + ROW_GAP;
    // The option between its arrows: on the right half beside a title, or across the whole row without one.
    const bool titled = !titleTerm.empty();
    // Positions count from the row's right edge. With a title and a width of 1500 the option is
    // 630 wide and centred at -365, from -680 to -50, with arrows at -690 and -40. Without a title
    // it is 1380 wide around -750, the middle of the row, with arrows at -1460 and -40.
    const float optionWidth = titled ? width * 0.42f : width - 2 * ARROW_INSET - 40;
    const float optionCentre = titled ? -optionWidth / 2 - 50 : -width / 2;
    Image* left =
        AddArrow(row.Rect, "arrow_left", {titled ? -optionWidth - 60 : -width + ARROW_INSET, 0}, {1, 0.5f});
    Image* right = AddArrow(row.Rect, "arrow_right", {-ARROW_INSET, 0}, {1, 0.5f});
    RectTransform* labelRect = UiBuilders::CreateRect("Option", row.Rect, {optionWidth, OPTION_ROW_HEIGHT});
    labelRect->SetAnchors({1, 0.5f}, {1, 0.5f});
    labelRect->SetAnchoredPosition({optionCentre, 0});
    Text* label = AddText(labelRect, ROW_FONT_SIZE, TextAnchor::MIDDLE_CENTER, TEXT_ACTIVE);
    labelRect->GetGameObject()->AddComponent<Localize>();
    auto* toggle = row.Rect->GetGameObject()->AddComponent<NimbrelToggleElement>();
    toggle->SetParts(label, left, right);
    toggle->SetAudioClipClick(AudioAssets::Clip("selector_step.wav"));
    toggle->SetColorArrowHover(ACCENT);
    return toggle;
}

NimbrelSliderElement* SettingRows::CreateSliderRow(const std::string& name, Transform* parent,
                                                   const std::string& titleTerm, float width, float& y,
                                                   SliderLook look, Variant variant) {
    Row row =
        CreateRow(name, parent, titleTerm, {width, SLIDER_ROW_HEIGHT}, {0, y - SLIDER_ROW_HEIGHT / 2}, 0);
    y -= SLIDER_ROW_HEIGHT + ROW_GAP;
    // First line: the title (from the row) and the current value; second line: ends and bar.
    RectTransform* currentRect =
        UiBuilders::CreateRect("Current Value", row.Rect, {220, OPTION_ROW_HEIGHT * 0.7f});
    currentRect->SetAnchors({1, 1}, {1, 1});
    currentRect->SetPivot({1, 1});
    currentRect->SetAnchoredPosition({-28, -6});
    Text* current = AddText(currentRect, ROW_FONT_SIZE, TextAnchor::MIDDLE_RIGHT, TEXT_ACTIVE);

    const float lineY = SECOND_LINE_Y;
    // Each end text starts 60 in from the row's edge, which leaves room for the arrow centred 34
    // in.
    const float endWidth = 150;
    auto endText = [&](const char* n, float x, TextAnchor alignment) {
        RectTransform* rect = UiBuilders::CreateRect(n, row.Rect, {endWidth, 40}, {x, lineY});
        return AddText(rect, END_FONT_SIZE, alignment, TEXT_INACTIVE);
    };
    Text* leftEnd = endText("Left End", -width / 2 + 60 + endWidth / 2, TextAnchor::MIDDLE_LEFT);
    Text* rightEnd = endText("Right End", width / 2 - 60 - endWidth / 2, TextAnchor::MIDDLE_RIGHT);
    Image* arrowLeft = AddArrow(row.Rect, "arrow_left", {34, lineY}, {0, 0.5f});
    Image* arrowRight = AddArrow(row.Rect, "arrow_right", {-34, lineY}, {1, 0.5f});

    // Takes off both end texts with their insets and a gap of 20 on either side of the bar. A
    // width of 1500 gives 1040, and a rate column of 570 gives 110; at 460 or less nothing would
    // be left for the bar.
    const float barWidth = width - 2 * (60 + endWidth) - 40;
    RectTransform* sliderRect = UiBuilders::CreateRect("Slider", row.Rect, {barWidth, 40}, {0, lineY});
    // An invisible picture as the pointer target. It is 40 high, so the bar can be grabbed without
    // hitting the 10 high path exactly.
    UiBuilders::AddImage(sliderRect, nullptr, {0, 0, 0, 0}, true);
    RectTransform* pathRect = UiBuilders::CreateRect("Path", sliderRect, {0, 10});
    pathRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    // Between anchors at both ends the width is a difference from the parent's, so 0 means as wide
    // as the slider.
    pathRect->SetSizeDelta({0, 10});
    Image* path = UiBuilders::AddImage(pathRect, UiBuilders::LoadSprite("bar"), BAR_REST, false);
    RectTransform* handleRect = UiBuilders::CreateRect("Handle", sliderRect, {34, 34});
    // Fixed to the left end, so the handle's x counts from the start of the bar.
    handleRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    Image* handle =
        UiBuilders::AddImage(handleRect, UiBuilders::LoadSprite("slider_handle"), TEXT_ACTIVE, false);
    handle->SetPreserveAspect(true);
    auto* slider = sliderRect->GetGameObject()->AddComponent<CustomSlider>();
    slider->SetParts(sliderRect, handle);

    // The touch widget is used through the desktop type, so the setup below is the same for both
    // variants.
    NimbrelSliderElement* element = variant == Variant::TOUCH
                                        ? row.Rect->GetGameObject()->AddComponent<NimbrelMSliderElement>()
                                        : row.Rect->GetGameObject()->AddComponent<NimbrelSliderElement>();
    element->SetParts(slider, arrowLeft, arrowRight, handle, path);
    element->SetTexts(leftEnd, rightEnd, current);
    element->SetFormat(look.Extension, look.Format);
    element->SetHoverColors(ACCENT, ACCENT);
    // The left end serves as the starting value as well, so the row is complete before a stored
    // setting reaches it.
    element->FillWithData(look.Left, look.Right, look.Left);
    return element;
}

// Each row must carry a navigation node, as those from CreateRow do. For rows A, B and C this sets
// A-B and B-C in both directions and leaves A's Up and C's Down untouched for the caller.
void SettingRows::LinkColumn(const std::vector<Component*>& rows) {
    std::vector<NimbrelNavigationElement*> nodes;
    for (Component* row : rows) nodes.push_back(NimbrelNavigationElement::Of(row));
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i > 0) nodes[i]->Up = nodes[i - 1];
        // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
        // list.
        if (i + 1 < nodes.size()) nodes[i]->Down = nodes[i + 1];
    }
}

}  // namespace nimbrel
