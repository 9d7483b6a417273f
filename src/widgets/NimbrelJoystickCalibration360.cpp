/*
 * Turns its transform by speed times frame time, so a 0.05 s frame adds 1 degree.
 */
#include "widgets/NimbrelJoystickCalibration360.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

void NimbrelJoystickCalibration360::LateUpdate() {
    GetTransform()->Rotate({0, 0, _rotationSpeed * Time::DeltaTime()});
}

}  // namespace nimbrel
