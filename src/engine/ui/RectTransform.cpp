/*
 * Turns anchors, pivot, anchored position and size delta into a cached rectangle and a local
 * position. A setter that changes something leads to ApplyLayout, which recomputes the rectangle
 * from the parent's, moves the transform and then descends through the RectTransform children, so
 * a parent must be settled before its children read it. Position changes from outside arrive in
 * OnTransformChanged and are folded into the anchored position. The corner and screen-point
 * queries build on the cached rectangle and the world matrix, while Parts caches the object's
 * components by role.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Mask.h"

namespace nimbrel {

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(Parent());
}

Rect RectTransform::GetRect() const {
    if (!_rectValid) {
        _rect = ComputeRect();
        _rectValid = true;
    }
    return _rect;
}

Rect RectTransform::ComputeRect() const {
    Vector2 size = _sizeDelta;
    // Without a RectTransform parent the size delta alone is the size. Under a parent 200 wide,
    // anchors 0 to 1 and a delta of -20 give a width of 180.
    if (RectTransform* parent = ParentRect()) {
        Vector2 parentSize = parent->GetRect().Size();
        size += Vector2::Scale(_anchorMax - _anchorMin, parentSize);
    }
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::DerivedLocalPosition() const {
    RectTransform* parent = ParentRect();
    if (!parent) return _anchoredPosition;
    Rect p = parent->GetRect();
    Vector2 anchorMin = p.Min() + Vector2::Scale(_anchorMin, p.Size());
    Vector2 anchorMax = p.Min() + Vector2::Scale(_anchorMax, p.Size());
    // The pivot also picks the reference point within the anchor span. In a parent 200 wide with a
    // centred pivot, anchors at 0 give -100, so an anchored x of 30 lands at local x -70.
    Vector2 reference = anchorMin + Vector2::Scale(anchorMax - anchorMin, _pivot);
    return reference + _anchoredPosition;
}

void RectTransform::ApplyLayout() {
    _rect = ComputeRect();
    _rectValid = true;
    Vector2 derived = DerivedLocalPosition();
    Vector3 local = LocalPosition();
    // Recorded before the move, so OnTransformChanged can later tell an outside change from our
    // own placement; _applying covers the call itself.
    _knownLocal = derived;
    if (local.x != derived.x || local.y != derived.y) {
        _applying = true;
        SetLocalPosition({derived.x, derived.y, local.z});
        _applying = false;
    }
    // Needed even when the position stayed put, because a new size alone shifts anchored children.
    ApplyLayoutToChildren();
}

void RectTransform::ApplyLayoutToChildren() {
    for (Transform* child : Children())
        if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->ApplyLayout();
}

void RectTransform::OnTransformChanged() {
    if (_applying) return;
    // A parent that moved leaves our local position alone; a changed local position means someone set it (or
    // reparenting kept the world pose): keep it, and express it as an anchored position.
    Vector3 local = LocalPosition();
    if (local.x == _knownLocal.x && local.y == _knownLocal.y) return;
    Vector2 derived = DerivedLocalPosition();
    // Adding the gap makes DerivedLocalPosition return the present local position: derived 10 and
    // local 25 raise the anchored x by 15. The size is unaffected, so the children need no new
    // layout.
    _anchoredPosition += Vector2(local.x - derived.x, local.y - derived.y);
    _knownLocal = {local.x, local.y};
}

void RectTransform::OnHierarchyChanged() {
    ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    SetAnchors(anchor, _anchorMax);
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
    SetAnchors(_anchorMin, anchor);
}
// Size delta and anchored position are kept, so the rectangle itself can change: under a parent
// 200 wide with a delta of 100, going from 0.5/0.5 to 0/1 widens it from 100 to 300.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 pivot) {
    if (pivot == _pivot) return;
    _pivot = pivot;
    ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (position == _anchoredPosition) return;
    _anchoredPosition = position;
    ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 size) {
    if (size == _sizeDelta) return;
    _sizeDelta = size;
    ApplyLayout();
}

Vector2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}
Vector2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}
// Moves the lower-left corner while the upper-right stays. With pivot 0.5 and a delta of 10, the
// size drops by 10 and the position rises by 5, which leaves OffsetMax unchanged.
void RectTransform::SetOffsetMin(Vector2 offset) {
    Vector2 delta = offset - OffsetMin();
    _sizeDelta -= delta;
    _anchoredPosition += Vector2::Scale(delta, Vector2::One() - _pivot);
    ApplyLayout();
}
void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 delta = offset - OffsetMax();
    _sizeDelta += delta;
    _anchoredPosition += Vector2::Scale(delta, _pivot);
    ApplyLayout();
}

void RectTransform::StretchToParent(float inset) {
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {-2 * inset, -2 * inset};
    // Gives offsets of inset and -inset whatever the pivot: pivot 0 and inset 10 store a size
    // delta of -20 and a position of 10.
    _anchoredPosition = Vector2::Scale(Vector2::One() - _pivot * 2.0f, Vector2(inset, inset));
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    float parentSize = 0;
    if (RectTransform* parent = ParentRect()) parentSize = AxisOf(parent->GetRect().Size(), i);
    Vector2 delta = _sizeDelta;
    // ComputeRect adds the anchor span back, so it comes off here: size 50 across a full parent of
    // 200 stores -150.
    AxisRef(delta, i) = size - parentSize * (AxisOf(_anchorMax, i) - AxisOf(_anchorMin, i));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = (edge == RectEdge::TOP || edge == RectEdge::BOTTOM) ? 1 : 0;
    bool fromEnd = edge == RectEdge::TOP || edge == RectEdge::RIGHT;
    float anchor = fromEnd ? 1.0f : 0.0f;
    float pivot = AxisOf(_pivot, axis);
    // Signed distance from the edge to the pivot: inset 10, size 40 and pivot 0.5 give 30 from the
    // left or bottom, -30 from the right or top.
    float position = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    // Layout groups place every child on every pass; most passes change nothing.
    if (AxisOf(_anchorMin, axis) == anchor && AxisOf(_anchorMax, axis) == anchor &&
        AxisOf(_sizeDelta, axis) == size && AxisOf(_anchoredPosition, axis) == position)
        return;
    AxisRef(_anchorMin, axis) = anchor;
    AxisRef(_anchorMax, axis) = anchor;
    AxisRef(_sizeDelta, axis) = size;
    AxisRef(_anchoredPosition, axis) = position;
    ApplyLayout();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    corners[0] = {r.XMin(), r.YMin(), 0};
    corners[1] = {r.XMin(), r.YMax(), 0};
    corners[2] = {r.XMax(), r.YMax(), 0};
    corners[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // A rotated rectangle can have any corner outermost, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    // Overlay canvases look straight down the z axis: intersect the ray through the point with the rect's
    // plane.
    const Matrix4x4& m = LocalToWorldMatrix();
    Vector3 origin = m.MultiplyPoint3x4({0, 0, 0});
    Vector3 ax = m.MultiplyVector({1, 0, 0});
    Vector3 ay = m.MultiplyVector({0, 1, 0});
    // Solve origin + u*ax + v*ay = (sx, sy, *) in x and y.
    float det = ax.x * ay.y - ay.x * ax.y;
    // The axes collapse to a line on screen when the rectangle is edge-on or scaled to zero; local
    // is then left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    float dx = screenPoint.x - origin.x, dy = screenPoint.y - origin.y;
    // Cramer's rule: with scale 2 and no rotation, dx 20 and dy 30 give local (10, 15).
    local = {(dx * ay.y - ay.x * dy) / det, (ax.x * dy - dx * ax.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocal(screenPoint, local) && GetRect().Contains(local);
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject()->GetComponentInParent<Canvas>();
}

const UIParts& RectTransform::Parts() const {
    // Components are only ever appended, and removed (at the end of a frame) after they were marked
    // destroyed, which callers see through IsActiveAndEnabled. So the count and the last component's id
    // (generation included) tell whether the list is still the one the parts were read from.
    const auto& components = GetGameObject()->Components();
    int64_t lastId = components.empty() ? 0 : components.back()->InstanceId();
    // The count starts at SIZE_MAX, so the first call always reads the list, even an empty one.
    if (components.size() == _partsCount && lastId == _partsLastId) return _parts;

    _partsCount = components.size();
    _partsLastId = lastId;
    _parts = UIParts{};
    for (auto& owned : components) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c)) _parts.graphics.push_back({c, g});
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) _parts.groups.push_back({c, g});
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) _parts.elements.push_back({c, e});
        if (auto* l = dynamic_cast<ILayoutController*>(c)) {
            // A self controller goes into its own list only, so it does not run twice.
            if (dynamic_cast<ILayoutSelfController*>(c))
                _parts.selfControllers.push_back({c, l});
            else
                _parts.controllers.push_back({c, l});
        }
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c)) _parts.ignorers.push_back({c, i});
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && !_parts.canvas) _parts.canvas = canvas;
        if (auto* mask = dynamic_cast<Mask*>(c); mask && !_parts.mask) _parts.mask = mask;
    }
    return _parts;
}

}  // namespace nimbrel
