/*
 * Keeps a content rectangle, its viewport and up to two scrollbars in agreement. Drags, the wheel,
 * scrollbar events and code all end in a new anchored position for the content. Bounds are
 * measured again in viewport space around each move, because the clamping and the 0..1 positions
 * are computed from those cached rectangles. Once per LateUpdate the content is pulled back inside
 * if needed, the result is pushed to the bars silently, and listeners are told of a changed
 * position. A bar moved by the user travels the other way, through its value event into the
 * content.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace nimbrel {

// ---- Scrollbar ----

int Scrollbar::Axis() const {
    return _direction == Direction::LEFT_TO_RIGHT || _direction == Direction::RIGHT_TO_LEFT ? 0 : 1;
}
// In these directions value 0 puts the handle at the right or top end of the track.
bool Scrollbar::Reversed() const {
    return _direction == Direction::RIGHT_TO_LEFT || _direction == Direction::TOP_TO_BOTTOM;
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}
void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}
void Scrollbar::SetSize(float size) {
    _size = Mathf::Clamp01(size);
    UpdateVisuals();
}
// Setting the value again snaps it to the new grid, which can raise OnValueChanged.
void Scrollbar::SetNumberOfSteps(int steps) {
    _steps = steps < 0 ? 0 : steps;
    Set(_value, true);
}

float Scrollbar::ClampValue(float value) const {
    value = Mathf::Clamp01(value);
    // Steps count the stops including both ends, so 5 steps give a spacing of 1/4: 0.3 becomes
    // round(1.2) / 4 = 0.25. With 0 or 1 steps the value stays continuous, which also keeps the
    // divisor above zero.
    if (_steps > 1) value = std::round(value * (_steps - 1)) / (_steps - 1);
    return value;
}

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

// The event comes last, so a handler already sees the new value and the moved handle. The
// comparison uses the snapped value, so a drag within one step raises nothing.
void Scrollbar::Set(float value, bool notify) {
    float v = ClampValue(value);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(v);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handle.Get();
    if (!handle) return;
    int axis = Axis();
    // The handle can only travel over the part of the track it does not cover. With value 0.5 and
    // size 0.2 the movement is 0.4, giving anchors 0.4 to 0.6; across the axis it spans the full
    // track.
    float movement = Mathf::Clamp01(_value) * (1 - _size);
    Vector2 min{0, 0}, max{1, 1};
    if (Reversed()) {
        AxisRef(min, axis) = 1 - movement - _size;
        AxisRef(max, axis) = 1 - movement;
    } else {
        AxisRef(min, axis) = movement;
        AxisRef(max, axis) = movement + _size;
    }
    handle->SetAnchors(min, max);
}

// Remembers where on the handle it was grabbed, measured from its centre, so it does not jump
// under the pointer. A press outside the handle leaves the offset at zero, and the next drag
// centres the handle on the pointer.
void Scrollbar::OnBeginDrag(PointerEventData& data) {
    _dragOffset = {};
    RectTransform* handle = _handle.Get();
    if (!_interactable || data.Button != PointerButton::LEFT || !handle) return;
    Vector2 local;
    if (handle->ContainsScreenPoint(data.Position) && handle->ScreenPointToLocal(data.Position, local))
        _dragOffset = local - handle->GetRect().Center();
}

void Scrollbar::OnDrag(PointerEventData& data) {
    RectTransform* handle = _handle.Get();
    if (!_interactable || data.Button != PointerButton::LEFT || !handle) return;
    RectTransform* container = handle->ParentRect();
    Vector2 local;
    if (!container || !container->ScreenPointToLocal(data.Position, local)) return;
    int axis = Axis();
    Rect area = container->GetRect();
    // The handle's wanted lower-left corner, measured from the track's lower-left corner. On a 200
    // unit track with size 0.2, 160 units are free, so a corner at 80 gives value 0.5.
    Vector2 handleCorner = local - _dragOffset - area.Min() - handle->GetRect().Size() * 0.5f;
    float remaining = AxisOf(area.Size(), axis) * (1 - _size);
    // A handle filling the track has no travel, and dividing by it would be meaningless.
    if (remaining <= 0) return;
    float v = AxisOf(handleCorner, axis) / remaining;
    SetValue(Reversed() ? 1 - v : v);
}

// ---- ScrollRect ----

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(GetTransform());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    ReplaceScrollbar(_horizontalBar, bar, &ScrollRect::OnHorizontalBar);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    ReplaceScrollbar(_verticalBar, bar, &ScrollRect::OnVerticalBar);
}

// The old bar is unhooked before the slot is overwritten, while it can still be reached. While
// disabled the new bar is only stored; OnEnable hooks it later.
void ScrollRect::ReplaceScrollbar(Ref<Scrollbar>& slot, Scrollbar* bar, void (ScrollRect::*handler)(float)) {
    if (Scrollbar* old = slot.Get()) old->OnValueChanged.Remove(this, handler);
    slot = bar;
    if (bar && IsActiveAndEnabled()) bar->OnValueChanged.Add(this, handler);
}

void ScrollRect::OnEnable() {
    HookScrollbars(true);
}

void ScrollRect::OnDisable() {
    HookScrollbars(false);
    // A drag cut short by disabling must not stay active, since LateUpdate does not pull the
    // content back while dragging.
    _dragging = false;
}

void ScrollRect::HookScrollbars(bool hook) {
    // A bar set while enabled is swapped by its setter, so the bars held are always the ones hooked.
    if (Scrollbar* h = _horizontalBar.Get()) h->OnValueChanged.Hook(this, &ScrollRect::OnHorizontalBar, hook);
    if (Scrollbar* v = _verticalBar.Get()) v->OnValueChanged.Hook(this, &ScrollRect::OnVerticalBar, hook);
}

// Both rectangles end up in the viewport's local space, so they can be compared directly even when
// the content is scaled or rotated. Without content or a viewport they are made equal, which
// yields no correction.
void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = _content.Get();
    _viewBounds = view ? view->GetRect() : Rect{};
    if (!content || !view) {
        _contentBounds = _viewBounds;
        return;
    }
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Matrix4x4 toView = view->WorldToLocalMatrix();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& c : corners) {
        Vector3 p = toView.MultiplyPoint3x4(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect b = Rect::MinMax(x0, y0, x1, y1);
    // Content smaller than the view is treated as view-sized, anchored at its pivot, so clamping keeps it
    // there.
    Vector2 pivot = content->Pivot();
    // For a view 300 wide and content 100 wide the excess is 200: pivot 0.5 widens the bounds by
    // 100 on each side, pivot 0 only to the right.
    Vector2 excess = _viewBounds.Size() - b.Size();
    if (excess.x > 0) {
        b.x -= excess.x * pivot.x;
        b.width = _viewBounds.width;
    }
    if (excess.y > 0) {
        b.y -= excess.y * pivot.y;
        b.height = _viewBounds.height;
    }
    _contentBounds = b;
}

// Returns the correction to add after moving the content by delta, or zero when no edge gap would
// open. If the content's top would end 100 below the view's top, y is +100. Bounds are at least
// view-sized, so gaps at both ends of an axis cannot occur together and the order of the tests
// does not matter.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movement == MovementType::UNRESTRICTED) return offset;
    Vector2 min = _contentBounds.Min(), max = _contentBounds.Max();
    if (_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = _viewBounds.XMax() - max.x, minOffset = _viewBounds.XMin() - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = _viewBounds.YMax() - max.y, minOffset = _viewBounds.YMin() - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Axes that may not scroll keep their current coordinate. Bounds are refreshed after a real move
// so that later reads see the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

Vector2 ScrollRect::NormalizedPosition() {
    UpdateBounds();
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        float content = AxisOf(_contentBounds.Size(), axis), view = AxisOf(_viewBounds.Size(), axis);
        float viewMin = AxisOf(_viewBounds.Min(), axis), contentMin = AxisOf(_contentBounds.Min(), axis);
        // Content that fits has no hidden length to divide by, so the result is just one end or
        // the other.
        if (content <= view + 1e-4f)
            AxisRef(result, axis) = viewMin > contentMin + 1e-4f ? 1.0f : 0.0f;
        else
            AxisRef(result, axis) = (viewMin - contentMin) / (content - view);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPositionAxis(position.x, 0);
    SetNormalizedPositionAxis(position.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    float hidden = AxisOf(_contentBounds.Size(), axis) - AxisOf(_viewBounds.Size(), axis);
    float targetMin = AxisOf(_viewBounds.Min(), axis) - value * hidden;
    float delta = targetMin - AxisOf(_contentBounds.Min(), axis);
    if (std::fabs(delta) <= 0.001f) return;
    Vector2 p = content->AnchoredPosition();
    AxisRef(p, axis) += delta;
    content->SetAnchoredPosition(p);
    UpdateBounds();
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    // A handle this close to the whole track has nothing left to scroll.
    constexpr float FITS = 1.0f - 1e-4f;
    // Must precede the size reads below, as this call refreshes both bounds.
    const Vector2 normalized = NormalizedPosition();
    const Vector2 content = _contentBounds.Size(), view = _viewBounds.Size();
    Scrollbar* const bars[] = {_horizontalBar.Get(), _verticalBar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        const float length = AxisOf(content, axis);
        // View 400 over content 1000 gives a handle of 0.4. Any remaining overshoot shortens the
        // handle further.
        const float size =
            length > 0 ? Mathf::Clamp01((AxisOf(view, axis) - std::fabs(AxisOf(offset, axis))) / length)
                       : 1.0f;
        bar->SetSize(size);
        // Notifying here would feed the value back into the content, and a bar with steps would
        // drag the content onto its grid.
        bar->SetValueWithoutNotify(AxisOf(normalized, axis));
        if (_scrollbarsAutoHide) bar->GetGameObject()->SetActive(size < FITS);
    }
}

void ScrollRect::LateUpdate() {
    if (!_content) return;
    UpdateBounds();
    Vector2 offset = CalculateOffset({});
    if (offset != Vector2{} && !_dragging) {
        RectTransform* content = _content.Get();
        SetContentAnchoredPosition(content->AnchoredPosition() + offset);
        // The overshoot has just been removed, so it must not shrink the handles as well.
        offset = {};
    }
    UpdateScrollbars(offset);
    Vector2 normalized = NormalizedPosition();
    if (normalized != _lastNormalized) {
        bool first = _lastNormalized.x < 0;
        // Stored before the event, so a move made by a handler is noticed on the next update.
        _lastNormalized = normalized;
        if (!first) OnValueChanged.Invoke(normalized);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.Button != PointerButton::LEFT || !IsActiveAndEnabled() || !_content) return;
    UpdateBounds();
    RectTransform* view = Viewport();
    // From the press, not from where the threshold was crossed, so the content stays under the finger.
    if (!view || !view->ScreenPointToLocal(data.PressPosition, _pointerStartLocal)) return;
    _contentStartPosition = _content->AnchoredPosition();
    // Set only once both start points are known; OnDrag ignores everything until then.
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || data.Button != PointerButton::LEFT || !_content) return;
    Vector2 local;
    RectTransform* view = Viewport();
    if (!view || !view->ScreenPointToLocal(data.Position, local)) return;
    UpdateBounds();
    // Computed from the start of the drag rather than summed per event, so clamped movement leaves
    // no drift between pointer and content. The correction needs the step from the current
    // position, because the bounds describe the content where it is now.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    position += CalculateOffset(position - _content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.Button != PointerButton::LEFT) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !_content) return;
    UpdateBounds();
    Vector2 delta = data.ScrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1;
    // A view that scrolls along one axis takes the stronger of the two wheel components, so a
    // sideways wheel also moves a vertical list: (3, 1) becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = _content->AnchoredPosition() + delta * _scrollSensitivity;
    position += CalculateOffset(position - _content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

}  // namespace nimbrel
