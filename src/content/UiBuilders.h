#pragma once
// Small builders the screen layouts share: rectangles, labels, term labels, pictures and sliced panels.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Color.h"
#include "engine/ui/UIGeometry.h"

namespace nimbrel {

class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;

struct UiBuilders {
    // A rectangle of `size` centred at `position` in its parent.
    static RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size,
                                     Vector2 position = {});
    static Text* AddText(RectTransform* rect, float fontSize, TextAnchor alignment, Color color);
    // A label showing a term in the current language.
    static Text* AddTermText(RectTransform* rect, const std::string& term, float fontSize,
                             TextAnchor alignment, Color color);
    // A sprite from assets/sprites, loaded once.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name, Vector4 border = {});
    static Image* AddImage(RectTransform* rect, const std::string& sprite, Color color);
    // A picture of a loaded sprite (or none), sliced when the sprite has a border.
    static Image* AddImage(RectTransform* rect, const std::shared_ptr<Sprite>& sprite, Color color,
                           bool raycastTarget);
    // Anchored and pivoted at one point of the parent (0..1 on each axis), `position` away from it.
    static RectTransform* CreatePinned(const std::string& name, Transform* parent, Vector2 anchor,
                                       Vector2 size, Vector2 position);
    // A rectangle covering its parent.
    static RectTransform* CreateStretched(const std::string& name, Transform* parent);
    // A rounded panel sliced to the rectangle's size.
    static Image* AddPanel(RectTransform* rect, Color color);
};

}  // namespace nimbrel
