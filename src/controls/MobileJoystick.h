#pragma once
// An on-screen touch stick as the stick pipeline reads it: Horizontal and Vertical in about -1..1, measured
// from the stick's centre. The touch sticks (drag, release glide, pointer ownership) derive from this and
// compute the two values from their knob; until then a stick holds whatever its owner sets.
#include "engine/scene/Component.h"

namespace nimbrel {

class MobileJoystick : public Component {
public:
    virtual float Horizontal() const { return _horizontal; }
    virtual float Vertical() const { return _vertical; }

protected:
    float _horizontal = 0;
    float _vertical = 0;
};

}  // namespace nimbrel
