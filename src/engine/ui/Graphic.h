#pragma once
// Base of everything a canvas draws. A graphic fills its RectTransform; canvases draw graphics in hierarchy
// order (parents before children, siblings in order), and pointer rays hit the last one drawn under the
// pointer whose raycast target flag is set.
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace nimbrel {

class Canvas;

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Alpha-only edit, the rest of the colour kept.
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Adds this graphic's quads, in its local space, to the builder (whose transform is already set).
    virtual void PopulateMesh(UIMeshBuilder& mesh) = 0;
    // Where its quads can fall, in local space (text may run past its rectangle); used to skip graphics that
    // a mask hides entirely.
    virtual Rect LocalBounds() const;
    // Does a screen point fall on this graphic? (The rectangle; masks and canvas groups are checked by the
    // event system.)
    virtual bool HitTest(Vector2 screenPoint) const;

private:
    mutable RectTransform* _rect = nullptr;  // an object's transform never changes
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace nimbrel
