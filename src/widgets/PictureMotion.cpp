/*
 * Drives the derived form's TakeStart and Place hooks with the current picture, skipping both
 * while there is none.
 */
#include "widgets/PictureMotion.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

// A picture set while already enabled gets no TakeStart until the next enable.
void PictureMotion::SetImage(Image* image) {
    _imageTavuDrone = image;
}

RectTransform* PictureMotion::RectOf(Image& picture) {
    return picture.GetGameObject()->GetTransformAs<RectTransform>();
}

void PictureMotion::OnEnable() {
    if (Image* picture = _imageTavuDrone.Get()) TakeStart(*picture);
}

void PictureMotion::FixedUpdate() {
    // At speed 0.5, 3 s gives 1.5, which folds back to phase 0.5.
    if (Image* picture = _imageTavuDrone.Get())
        Place(*picture, Mathf::PingPong(Time::FixedElapsed() * _speed, 1.0f));
}

}  // namespace nimbrel
