/*
 * Swings an image's z rotation between two angles, computed afresh from the elapsed fixed time on
 * each step. OnEnable reads the start angle, so the image must be set by then.
 */
#include "widgets/NimbrelDroneRotate.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace nimbrel {

void NimbrelDroneRotate::SetImage(Image* image) {
    _imageTavuDrone = image;
}

void NimbrelDroneRotate::OnEnable() {
    if (Image* image = _imageTavuDrone.Get())
        _initialAngle = image->GetTransform()->LocalEulerAngles().z - 15;
}

void NimbrelDroneRotate::FixedUpdate() {
    Image* image = _imageTavuDrone.Get();
    if (!image) return;
    // An image enabled at 10 degrees swings from -5 to 25, and at speed 0.25 each way takes 4 s.
    const float p = Mathf::PingPong(Time::FixedElapsed() * _speed, 1.0f);
    image->GetTransform()->SetLocalEulerAngles({0, 0, _initialAngle + _angleDistance * p});
}

}  // namespace nimbrel
