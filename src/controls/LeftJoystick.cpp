/*
 * Places the knob one radius below the centre on enabling and, once let go, glides it sideways in
 * Update at its current height.
 */
#include "controls/LeftJoystick.h"

namespace nimbrel {

void LeftJoystick::OnEnable() {
    MobileJoystick::OnEnable();
    // Comes after the base call, which computes the _radius used here.
    SetInitialPosition();
}

void LeftJoystick::SetInitialPosition() {
    const Vector2 center = CenterPosition();
    SetKnobPosition({center.x, center.y - _radius});
    _stickStartPosition = KnobPosition();
    _throttleStartPosition = _stickStartPosition;
}

void LeftJoystick::Update() {
    if (_isFree) ReturnToStartPosition();
}

void LeftJoystick::ReturnToStartPosition() {
    GlideTowards({CenterPosition().x, KnobPosition().y});
}

}  // namespace nimbrel
