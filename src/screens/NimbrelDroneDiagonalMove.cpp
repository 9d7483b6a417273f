/*
 * Swings an image back and forth along a diagonal: OnEnable fixes the base point, and FixedUpdate
 * places the image between that base and _distance further on both axes.
 */
#include "screens/NimbrelDroneDiagonalMove.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void NimbrelDroneDiagonalMove::SetImage(Image* image) {
    _imageTavuDrone = image;
}

void NimbrelDroneDiagonalMove::OnEnable() {
    Image* image = _imageTavuDrone.Get();
    if (!image) return;
    const Vector2 at = image->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition();
    _initialPositionX = at.x - 100;
    _initialPositionY = at.y - 100;
}

void NimbrelDroneDiagonalMove::FixedUpdate() {
    Image* image = _imageTavuDrone.Get();
    if (!image) return;
    // p runs from 0 to 1 and back, so with _distance 100 and p 0.25 the image sits 25 units from
    // the base on each axis.
    const float p = Mathf::PingPong(Time::FixedElapsed() * _speed, 1.0f);
    image->GetGameObject()->GetTransformAs<RectTransform>()->SetAnchoredPosition(
        {_initialPositionX + _distance * p, _initialPositionY + _distance * p});
}

}  // namespace nimbrel
