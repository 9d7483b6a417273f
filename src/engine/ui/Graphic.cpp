/*
 * Finds a graphic's rectangle and canvas, and supplies default bounds and hit testing that treat a
 * missing rectangle as empty.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace nimbrel {

RectTransform* Graphic::GetRectTransform() const {
    // Only a successful cast is remembered; after a null result the next call tries again.
    if (!_rect) _rect = dynamic_cast<RectTransform*>(GetTransform());
    return _rect;
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject()->GetComponentInParent<Canvas>();
}

Rect Graphic::LocalBounds() const {
    RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect() : Rect{};
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

}  // namespace nimbrel
