#pragma once
// Keeps the calibration icon turning about its own z axis.
#include "engine/scene/Component.h"

namespace nimbrel {

class NimbrelJoystickCalibration360 : public Component {
public:
    void LateUpdate() override;

private:
    float _rotationSpeed = 20;  // degrees per second
};

}  // namespace nimbrel
