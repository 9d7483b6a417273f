#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, the wheel, or scrollbars. Movement
// is clamped so the content never leaves the viewport's edges (no elastic overshoot, no inertia). The drag
// hooks are virtual so a view can refuse dragging and move only through its scrollbar or code.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

class Scrollbar : public Component, public IBeginDragHandler, public IDragHandler {
public:
    enum class Direction { LEFT_TO_RIGHT, RIGHT_TO_LEFT, BOTTOM_TO_TOP, TOP_TO_BOTTOM };

    RectTransform* HandleRect() const { return _handle.Get(); }
    // The handle moves inside its parent rectangle.
    void SetHandleRect(RectTransform* handle);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    float Value() const { return _value; }
    // Clamped to 0..1 (and to the step grid when steps are set); raises OnValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The handle's share of the sliding area, 0..1.
    float Size() const { return _size; }
    void SetSize(float size);
    int NumberOfSteps() const { return _steps; }
    void SetNumberOfSteps(int steps);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }

    Event<float> OnValueChanged;

    void OnEnable() override { UpdateVisuals(); }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    int Axis() const;
    bool Reversed() const;

    Ref<RectTransform> _handle;
    Direction _direction = Direction::LEFT_TO_RIGHT;
    float _value = 0;
    float _size = 0.2f;
    int _steps = 0;
    bool _interactable = true;
    Vector2 _dragOffset;
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { UNRESTRICTED, CLAMPED };

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible area; the scroll view's own rectangle when none is set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType GetMovementType() const { return _movement; }
    void SetMovementType(MovementType type) { _movement = type; }
    // Canvas units moved per wheel step.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }
    Scrollbar* HorizontalScrollbar() const { return _horizontalBar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return _verticalBar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);
    // When set, a scrollbar's object is shown only while its axis has content out of view.
    bool ScrollbarsAutoHide() const { return _scrollbarsAutoHide; }
    void SetScrollbarsAutoHide(bool value) { _scrollbarsAutoHide = value; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 0); }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 1); }
    void StopMovement() {}

    // The normalised position whenever the content moved.
    Event<Vector2> OnValueChanged;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    bool IsDragging() const { return _dragging; }

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void ReplaceScrollbar(Ref<Scrollbar>& slot, Scrollbar* bar, void (ScrollRect::*handler)(float));
    void HookScrollbars(bool hook);
    void OnHorizontalBar(float value) { SetNormalizedPositionAxis(value, 0); }
    void OnVerticalBar(float value) { SetNormalizedPositionAxis(value, 1); }

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movement = MovementType::CLAMPED;
    float _scrollSensitivity = 30.0f;
    Ref<Scrollbar> _horizontalBar;
    Ref<Scrollbar> _verticalBar;
    bool _scrollbarsAutoHide = false;

    Rect _viewBounds;
    Rect _contentBounds;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _lastNormalized{-1, -1};
    bool _dragging = false;
};

}  // namespace nimbrel
