/*
 * Takes the picture's anchored x less START_OFFSET as the base, then places it at base plus
 * distance times phase, with y at 0.
 */
#include "widgets/NimbrelDroneHorizonalMove.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void NimbrelDroneHorizonalMove::TakeStart(Image& picture) {
    _initialPosition = RectOf(picture)->AnchoredPosition().x - START_OFFSET;
}

void NimbrelDroneHorizonalMove::Place(Image& picture, float phase) {
    RectOf(picture)->SetAnchoredPosition({_initialPosition + _distance * phase, 0});
}

}  // namespace nimbrel
