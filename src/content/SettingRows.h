#pragma once
// The settings rows as every screen that carries them builds them: an option row (a choice between arrows)
// and a slider row (the two ends, the current value and a bar with its handle), each a resting panel with a
// highlight over it, its title on the left and a navigation node standing for it. Rows are stacked in a
// column: `y` is the top edge of the next row in its parent and moves down past the row built.
// The touch variants are for the phone layout: the option row shows its options side by side as buttons
// under its title (as tall as a slider row), and the slider row takes every change without a hover look.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Color.h"
#include "engine/ui/UIGeometry.h"

namespace nimbrel {

class Component;
class Image;
class NimbrelSliderElement;
class NimbrelToggleElement;
class RectTransform;
class Sprite;
class Text;
class Transform;

struct SettingRows {
    static constexpr float ROW_FONT_SIZE = 36;
    static constexpr float END_FONT_SIZE = 28;
    static constexpr float OPTION_ROW_HEIGHT = 76;
    static constexpr float SLIDER_ROW_HEIGHT = 104;
    static constexpr float TOUCH_OPTION_ROW_HEIGHT = 108;
    static constexpr float ROW_GAP = 10;
    static constexpr Vector4 PANEL_BORDER{16, 16, 16, 16};
    static constexpr Color TEXT_ACTIVE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color TEXT_INACTIVE{0.74f, 0.80f, 0.88f, 1.0f};
    static constexpr Color ACCENT{0.20f, 0.62f, 0.95f, 1.0f};
    static constexpr Color BAR_REST{0.30f, 0.36f, 0.46f, 1.0f};

    enum class Variant { DESKTOP, TOUCH };
    // Buttons of a touch option row: the longest option list (the languages); rows with fewer hide the rest.
    static constexpr int TOUCH_OPTION_BUTTONS = 5;

    struct SliderLook {
        float Left;
        float Right;
        const char* Extension;
        const char* Format;
    };

    // An option row; an empty title term leaves the title blank.
    static NimbrelToggleElement* CreateOptionRow(const std::string& name, Transform* parent,
                                                 const std::string& titleTerm, float width, float& y,
                                                 Variant variant = Variant::DESKTOP);
    static NimbrelSliderElement* CreateSliderRow(const std::string& name, Transform* parent,
                                                 const std::string& titleTerm, float width, float& y,
                                                 SliderLook look, Variant variant = Variant::DESKTOP);

    // Links the rows' navigation nodes up and down in the order given.
    static void LinkColumn(const std::vector<Component*>& rows);

    // A label as the rows draw theirs (it may run past its rectangle), showing the term when one is given.
    static Text* AddText(RectTransform* rect, float fontSize, TextAnchor alignment, Color color,
                         const std::string& term = {});
};

}  // namespace nimbrel
