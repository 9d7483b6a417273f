/*
 * Turns one pointer's drag into a knob position and reads the axis values back from where the knob
 * stands on the screen. OnPointerDown claims the stick for a pointer, OnDrag moves the knob for
 * that owner, and OnPointerUp sets _isFree, which a derived class polls to call GlideTowards.
 * Awake has to run before OnEnable, since the radius is taken from the box it caches.
 */
#include "controls/MobileJoystick.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void MobileJoystick::SetReferences(Canvas* canvas, RectTransform* stick, RectTransform* centerReference) {
    _canvas = canvas;
    _stickRect = stick;
    _centerReference = centerReference;
}

void MobileJoystick::Awake() {
    _joystickBox = GetGameObject()->GetTransformAs<RectTransform>();
}

void MobileJoystick::OnEnable() {
    // Without the box from Awake the radius is 0, and both axes then report RestValue.
    CalculateRadius();
    // A stick hidden mid-drag never heard its finger lift; shown again it starts unowned.
    lastId = NO_POINTER;
    isDraggable = false;
    _isFree = false;
    _smoothDampVelocity = {};
}

float MobileJoystick::ScaleFactor() const {
    const Canvas* canvas = _canvas.Get();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void MobileJoystick::CalculateRadius() {
    const RectTransform* box = _joystickBox.Get();
    // A box 200 wide at scale 2 with range 0.6 gives 200 * 0.5 * 2 * 0.6 = 120 screen units.
    _radius = box ? box->Size().x * 0.5f * ScaleFactor() * _stickRange : 0.0f;
}

Vector2 MobileJoystick::KnobPosition() const {
    const RectTransform* knob = _stickRect.Get();
    if (!knob) return {};
    const Vector3 p = knob->Position();
    return {p.x, p.y};
}

Vector2 MobileJoystick::CenterPosition() const {
    const RectTransform* center = _centerReference.Get();
    if (!center) return {};
    const Vector3 p = center->Position();
    return {p.x, p.y};
}

void MobileJoystick::SetKnobPosition(Vector2 screenPosition) {
    RectTransform* knob = _stickRect.Get();
    if (!knob) return;
    // Keeps the knob's own z, as only the screen plane is steered.
    knob->SetPosition({screenPosition.x, screenPosition.y, knob->Position().z});
}

float MobileJoystick::Horizontal() const {
    // A stick never enabled has no travel to measure in: it reads its rest, never a division by zero.
    if (_radius <= 0 || !_stickRect || !_centerReference) return RestValue().x;
    // With a radius of 120, a knob 60 units left of the centre reads -0.5.
    return (KnobPosition().x - CenterPosition().x) / _radius;
}

float MobileJoystick::Vertical() const {
    if (_radius <= 0 || !_stickRect || !_centerReference) return RestValue().y;
    return (KnobPosition().y - CenterPosition().y) / _radius;
}

void MobileJoystick::OnPointerDown(PointerEventData& data) {
    // One finger owns the stick until it lifts; a second one touching it meanwhile changes nothing.
    if (lastId != NO_POINTER) return;
    lastId = data.PointerId;
    GameObject* knob = _stickRect ? _stickRect->GetGameObject() : nullptr;
    // A press beside the knob still takes ownership but cannot drag, so the knob never jumps to
    // the finger.
    isDraggable = knob && data.CurrentRaycast.Object.Get() == knob;
    OnDrag(data);
}

void MobileJoystick::OnDrag(PointerEventData& data) {
    if (data.PointerId != lastId || !isDraggable || !data.Dragging) return;
    RectTransform* box = _joystickBox.Get();
    RectTransform* knob = _stickRect.Get();
    if (!box || !knob) return;
    _isFree = false;
    const Vector3 boxPosition = box->Position();
    const Vector2 center{boxPosition.x, boxPosition.y};
    const Vector2 half = box->Size() * 0.5f;
    const float s = ScaleFactor();
    if (half.x <= 0 || half.y <= 0 || s <= 0) return;
    // Offset in half-sizes of the box: with half 100 and scale 2, a finger 100 screen units to the
    // right gives 0.5, which puts the knob at an anchored x of 0.5 * 100 * 0.6 = 30.
    input = {(data.Position.x - center.x) / (half.x * s), (data.Position.y - center.y) / (half.y * s)};
    // Holds the knob inside the circle while keeping its direction: (3, 4) becomes (0.6, 0.8).
    if (input.Magnitude() >= 1) input = input.Normalized();
    _stickInput = input;
    knob->SetAnchoredPosition({input.x * half.x * _stickRange, input.y * half.y * _stickRange});
}

void MobileJoystick::OnPointerUp(PointerEventData& data) {
    // Only the owner's lift lets the knob go: another finger lifting must not pull it from under the thumb.
    if (lastId != NO_POINTER && data.PointerId != lastId) return;
    _isFree = true;
    // Each glide starts from standstill, not with the speed left over from an interrupted one.
    _smoothDampVelocity = {};
    lastId = NO_POINTER;
    isDraggable = false;
}

void MobileJoystick::GlideTowards(Vector2 target) {
    const float dt = Time::DeltaTime();
    if (dt <= 0) return;
    const Vector2 next =
        Vector2::SmoothDamp(KnobPosition(), target, _smoothDampVelocity, _returnTimeDuration, dt);
    const Vector2 center = CenterPosition();
    // Measured to the centre, not to the target: a glide aimed at another height keeps _isFree set
    // until a drag or OnEnable clears it.
    if ((next - center).Magnitude() < SNAP_DISTANCE) {
        SetKnobPosition(center);
        _isFree = false;
        return;
    }
    SetKnobPosition(next);
}

}  // namespace nimbrel
