/*
 * Puts the knob on the centre when enabled and, while it is free, glides it back there step by
 * step in Update.
 */
#include "controls/RightJoystick.h"

namespace nimbrel {

void RightJoystick::OnEnable() {
    MobileJoystick::OnEnable();
    SetInitialPosition();
}

void RightJoystick::SetInitialPosition() {
    SetKnobPosition(CenterPosition());
    _stickStartPosition = KnobPosition();
}

void RightJoystick::Update() {
    if (_isFree) ReturnToStartPosition();
}

void RightJoystick::ReturnToStartPosition() {
    GlideTowards(CenterPosition());
}

}  // namespace nimbrel
