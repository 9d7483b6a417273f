/*
 * Turns a pointer's place along the slide area into a value from 0 to 1 and puts the handle there.
 * The pointer events only move the state machine; LateUpdate does the following while the slider
 * is interacted with. A resolution change makes the measured limits stale, so they are taken again
 * a few frames later, or on the next enable if the slider was inactive.
 */
#include "widgets/CustomSlider.h"

#include <cmath>

#include "core/SettingsManager.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void CustomSlider::SetParts(RectTransform* slideArea, Image* handle) {
    _rectTransformSlideArea = slideArea;
    _imageHandle = handle;
    // The limits belong to the previous area; the next SetValue measures the new one.
    _initialized = false;
}

RectTransform* CustomSlider::SlideArea() const {
    return _rectTransformSlideArea.Get();
}

void CustomSlider::Awake() {
    // Hooked until destruction rather than until disable, so a hidden slider still learns that its
    // limits are stale.
    SettingsManager::OnResolutionChanged.Add(this, &CustomSlider::OnResolutionChanged);
}

void CustomSlider::OnDestroy() {
    SettingsManager::OnResolutionChanged.Remove(this, &CustomSlider::OnResolutionChanged);
}

void CustomSlider::OnEnable() {
    if (_wasResolutionChanged) StartRoutine(ResolutionChangedRoutine());
}

void CustomSlider::OnResolutionChanged() {
    // A slider switched off on a shown row cannot run the routine either: it re-measures when switched on.
    if (IsActiveAndEnabled()) {
        StartRoutine(ResolutionChangedRoutine());
    } else {
        _wasResolutionChanged = true;
    }
}

Routine CustomSlider::ResolutionChangedRoutine() {
    co_await NextFrame();
    _initialized = false;
    co_await WaitForEndOfFrame();
    co_await NextFrame();
    Measure();
    co_await WaitForEndOfFrame();
    co_await NextFrame();
    PlaceHandle();
    // Cleared last, so a deferred run cut short by deactivation starts again on the next enable.
    _wasResolutionChanged = false;
}

// Takes the middle of the left and right edges: corners at x 100, 100, 500, 500 give limits 100
// and 500, length 400. Without an area the slider stays unmeasured and SetValue tries again.
void CustomSlider::Measure() {
    RectTransform* area = _rectTransformSlideArea.Get();
    if (!area) return;
    area->GetWorldCorners(_sliderAreaPositionAngles);
    const Vector3* c = _sliderAreaPositionAngles;
    _leftLimit = Vector2((c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2);
    _rightLimit = Vector2((c[2].x + c[3].x) / 2, (c[2].y + c[3].y) / 2);
    _slideLength = std::fabs(_leftLimit.x - _rightLimit.x);
    _initialized = true;
}

void CustomSlider::SetValue(float value) {
    if (!_initialized) Measure();
    _value = value;
    // A value set from code moves the handle silently; listeners hear only the user's changes.
    // Nothing is clamped here.
    if (IsInteractedWith()) OnValueChanged.Invoke(value);
    PlaceHandle();
}

void CustomSlider::PlaceHandle() {
    Image* handle = _imageHandle.Get();
    RectTransform* area = _rectTransformSlideArea.Get();
    if (!handle || !area) return;
    // The share of the area's own width: the same place as the pointer's share of its on-screen width.
    handle->GetRectTransform()->SetAnchoredPosition({_value * area->Size().x, 0});
}

void CustomSlider::LateUpdate() {
    if (!IsInteractedWith()) return;
    Measure();
    // An area without width (a scene fault, or a window minimised to nothing) has no position to follow.
    if (!(_slideLength > 0)) return;
    const float x = EventSystem::Current().PointerPosition(_pointerId).x;
    // With limits 100 to 500, a pointer at 200 gives 0.25 and one at 50 gives 0.
    SetValue(Mathf::Clamp(x - _leftLimit.x, 0.0f, _slideLength) / _slideLength);
}

void CustomSlider::OnPointerDown(PointerEventData& data) {
    _pointerId = data.PointerId;
    _currentState = CustomSliderStates::Clicked;
}

void CustomSlider::OnPointerUp(PointerEventData&) {
    if (IsInteractedWith()) _currentState = CustomSliderStates::Hovered;
}

void CustomSlider::OnPointerEnter(PointerEventData&) {
    if (_currentState != CustomSliderStates::Dragged) _currentState = CustomSliderStates::Hovered;
}

void CustomSlider::OnPointerExit(PointerEventData&) {
    // Leaving ends only a hover, so a press or drag survives the pointer straying off the slider.
    if (_currentState == CustomSliderStates::Hovered) _currentState = CustomSliderStates::Idle;
}

void CustomSlider::OnBeginDrag(PointerEventData&) {
    if (_currentState == CustomSliderStates::Clicked) _currentState = CustomSliderStates::Dragged;
}

}  // namespace nimbrel
