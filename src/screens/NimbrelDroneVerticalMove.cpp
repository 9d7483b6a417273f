/*
 * Moves the picture vertically from a start height taken once, scaled by phase.
 */
#include "screens/NimbrelDroneVerticalMove.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void NimbrelDroneVerticalMove::TakeStart(Image& picture) {
    _initialPosition = RectOf(picture)->AnchoredPosition().y - START_OFFSET;
}

// Only y is remembered; x is set to 0 at each placement.
void NimbrelDroneVerticalMove::Place(Image& picture, float phase) {
    RectOf(picture)->SetAnchoredPosition({0, _initialPosition + _distance * phase});
}

}  // namespace nimbrel
