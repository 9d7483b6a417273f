/*
 * Swings a picture about z: starting at 40 degrees, it is placed at 25 for phase 0 and at 55 for
 * phase 1.
 */
#include "widgets/NimbrelDroneRotate.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace nimbrel {

void NimbrelDroneRotate::TakeStart(Image& picture) {
    _initialAngle = picture.GetTransform()->LocalEulerAngles().z - START_ANGLE_OFFSET;
}

void NimbrelDroneRotate::Place(Image& picture, float phase) {
    picture.GetTransform()->SetLocalEulerAngles({0, 0, _initialAngle + _angleDistance * phase});
}

}  // namespace nimbrel
