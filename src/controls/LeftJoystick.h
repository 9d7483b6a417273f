#pragma once
// The left touch stick: throttle on the vertical, yaw on the horizontal. The knob starts at the bottom (idle
// throttle) and, let go, glides back sideways only, so the throttle stays where the pilot left it.
#include "controls/MobileJoystick.h"

namespace nimbrel {

class LeftJoystick : public MobileJoystick {
public:
    void OnEnable() override;
    void Update() override;
    void SetInitialPosition();
    // One step of the release glide.
    void ReturnToStartPosition();

protected:
    Vector2 RestValue() const override { return {0.0f, -1.0f}; }

private:
    // No behaviour depends on it.
    Vector2 _throttleStartPosition;
};

}  // namespace nimbrel
