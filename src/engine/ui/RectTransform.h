#pragma once
// A Transform that places itself inside its parent's rectangle: anchors (fractions of the parent rectangle),
// a pivot (fraction of its own), an anchored position (pivot offset from the anchor reference point) and a
// size delta (size beyond the anchor span). Its local x and y are derived from those and the parent
// rectangle; setting the local or world position directly moves the anchored position instead, so both views
// stay consistent. Under an overlay canvas, world space is screen pixels (origin bottom-left, y up).
#include <cstdint>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/ui/UIGeometry.h"

namespace nimbrel {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class ILayoutElement;
class ILayoutController;
class ILayoutIgnorer;

// The UI components on one object, sorted by role. The canvas walks every object each frame; looking them up
// once per change of the object's component list (instead of casting every component every frame) keeps that
// walk cheap. Entries may be disabled: callers check IsActiveAndEnabled.
struct UIParts {
    template <class T>
    struct Part {
        Component* component;
        T* role;
    };
    std::vector<Part<Graphic>> graphics;
    std::vector<Part<CanvasGroup>> groups;
    std::vector<Part<ILayoutElement>> elements;
    std::vector<Part<ILayoutController>> selfControllers;  // size their own rectangle; run first
    std::vector<Part<ILayoutController>> controllers;
    std::vector<Part<ILayoutIgnorer>> ignorers;
    Canvas* canvas = nullptr;
    Mask* mask = nullptr;
};

class RectTransform : public Transform {
public:
    RectTransform() = default;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Stretch over the whole parent with the given insets (0 = fill).
    void StretchToParent(float inset = 0.0f);

    // Own rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors the axis to one parent edge, at the inset from it, with the size (what layout groups do).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners in world space (screen pixels under an overlay canvas): bottom-left, top-left, top-right,
    // bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    // Screen-space bounding rectangle of the world corners.
    Rect WorldRect() const;
    // Converts a screen point to this rectangle's local space (relative to the pivot); false if it cannot.
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The nearest Canvas at or above this object (nested canvases count).
    Canvas* GetCanvas() const;
    RectTransform* ParentRect() const;
    // This object's UI components by role, current with its component list.
    const UIParts& Parts() const;

protected:
    void OnTransformChanged() override;
    void OnHierarchyChanged() override;

private:
    friend class UISystem;
    // Places this rectangle from its layout values, then its descendants.
    void ApplyLayout();
    void ApplyLayoutToChildren();
    Vector2 DerivedLocalPosition() const;
    Rect ComputeRect() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _knownLocal;  // the local x, y we last placed ourselves at
    bool _applying = false;
    // The rectangle follows from the parent's; every change reaches it through ApplyLayout, which refreshes
    // it.
    mutable Rect _rect;
    mutable bool _rectValid = false;
    mutable UIParts _parts;
    mutable size_t _partsCount = SIZE_MAX;  // the component list the parts were read from: its length ...
    mutable int64_t _partsLastId = 0;       // ... and its last component's instance id
};

}  // namespace nimbrel
