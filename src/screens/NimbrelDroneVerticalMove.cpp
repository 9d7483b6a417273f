/*
 * Swings an image along y: OnEnable takes a base 100 units under its current y, and FixedUpdate
 * sets the position from the fixed clock.
 */
#include "screens/NimbrelDroneVerticalMove.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void NimbrelDroneVerticalMove::SetImage(Image* image) {
    _imageTavuDrone = image;
}

void NimbrelDroneVerticalMove::OnEnable() {
    if (Image* image = _imageTavuDrone.Get())
        _initialPosition =
            image->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition().y - 100;
}

void NimbrelDroneVerticalMove::FixedUpdate() {
    Image* image = _imageTavuDrone.Get();
    if (!image) return;
    // At _speed 0.5, one second gives p 0.5, 50 units from the base; two seconds give the far end,
    // four the base again. x is held at 0.
    const float p = Mathf::PingPong(Time::FixedElapsed() * _speed, 1.0f);
    image->GetGameObject()->GetTransformAs<RectTransform>()->SetAnchoredPosition(
        {0, _initialPosition + _distance * p});
}

}  // namespace nimbrel
