#pragma once
// The right touch stick: pitch on the vertical, roll on the horizontal. The knob starts on the centre and,
// let go, glides back to it.
#include "controls/MobileJoystick.h"

namespace nimbrel {

class RightJoystick : public MobileJoystick {
public:
    void OnEnable() override;
    void Update() override;
    void SetInitialPosition();
    // One step of the release glide.
    void ReturnToStartPosition();

protected:
    Vector2 RestValue() const override { return {}; }
};

}  // namespace nimbrel
