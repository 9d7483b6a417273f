#pragma once
// An on-screen touch stick: a knob that follows one finger (or the mouse) inside a circle around the stick's
// centre and glides back when released. It reports the knob's place as Horizontal and Vertical in -1..1, in
// units of its travel, measured on the screen. The left and right sticks differ in where the knob starts and
// where it glides back to.
//
// Scene wiring: the component sits on the stick area (a raycast-target image, so touches beside the knob
// reach it too), with the knob (also a raycast target) and a centre mark as children, under a canvas.
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace nimbrel {

class Canvas;
class RectTransform;

class MobileJoystick : public Component,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    static constexpr int NO_POINTER = PointerEvent::NONE_ID;
    // The glide ends on the centre once the knob is this close to it (screen units).
    static constexpr float SNAP_DISTANCE = 0.1f;

    void SetReferences(Canvas* canvas, RectTransform* stick, RectTransform* centerReference);
    void SetStickRange(float range) { _stickRange = range; }
    void SetReturnTimeDuration(float seconds) { _returnTimeDuration = seconds; }

    // Where the knob is, in units of its travel; the stick's rest until it has a travel (never enabled).
    virtual float Horizontal() const;
    virtual float Vertical() const;
    // Knob travel in screen units, from the area's width, the canvas scale and the stick range.
    void CalculateRadius();
    float Radius() const { return _radius; }
    int OwnerPointer() const { return lastId; }
    bool IsFree() const { return _isFree; }

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

protected:
    // The values a stick at rest reports: centred.
    virtual Vector2 RestValue() const { return {}; }
    // Screen positions of the knob and of the centre mark.
    Vector2 KnobPosition() const;
    Vector2 CenterPosition() const;
    void SetKnobPosition(Vector2 screenPosition);
    // One step of the release glide towards `target`, ending on the centre once close to it.
    void GlideTowards(Vector2 target);

    float _stickRange = 0.6f;
    float _returnTimeDuration = 0.5f;
    Ref<Canvas> _canvas;
    Ref<RectTransform> _stickRect;
    Ref<RectTransform> _centerReference;
    Vector2 _stickInput;
    int lastId = NO_POINTER;
    float _radius = 0;
    bool isDraggable = false;
    bool _isFree = false;
    Vector2 _stickStartPosition;
    Vector2 input;
    Vector2 _smoothDampVelocity;
    Ref<RectTransform> _joystickBox;

private:
    float ScaleFactor() const;
};

}  // namespace nimbrel
