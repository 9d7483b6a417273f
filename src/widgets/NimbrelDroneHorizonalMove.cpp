/*
 * Moves an image along x by writing its anchored position on every fixed step. OnEnable takes the
 * base x from the image, so SetImage has to come before enabling.
 */
#include "widgets/NimbrelDroneHorizonalMove.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void NimbrelDroneHorizonalMove::SetImage(Image* image) {
    _imageTavuDrone = image;
}

void NimbrelDroneHorizonalMove::OnEnable() {
    if (Image* image = _imageTavuDrone.Get())
        _initialPosition =
            image->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition().x - 100;
}

void NimbrelDroneHorizonalMove::FixedUpdate() {
    Image* image = _imageTavuDrone.Get();
    if (!image) return;
    // PingPong runs 0 to 1 and back: at speed 0.5 each way takes 2 s. With distance 100 and an
    // image enabled at x 300, x swings between 200 and 300.
    const float p = Mathf::PingPong(Time::FixedElapsed() * _speed, 1.0f);
    image->GetGameObject()->GetTransformAs<RectTransform>()->SetAnchoredPosition(
        {_initialPosition + _distance * p, 0});
}

}  // namespace nimbrel
