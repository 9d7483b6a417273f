/*
 * Slides the picture along a diagonal by adding the same phase-scaled distance to both axes of a
 * start taken once.
 */
#include "screens/NimbrelDroneDiagonalMove.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace nimbrel {

void NimbrelDroneDiagonalMove::TakeStart(Image& picture) {
    const Vector2 at = RectOf(picture)->AnchoredPosition();
    _initialPositionX = at.x - START_OFFSET;
    _initialPositionY = at.y - START_OFFSET;
}

// From a picture at (50, 30) the start is (-50, -70), and phase 1 returns it to (50, 30).
void NimbrelDroneDiagonalMove::Place(Image& picture, float phase) {
    RectOf(picture)->SetAnchoredPosition(
        {_initialPositionX + _distance * phase, _initialPositionY + _distance * phase});
}

}  // namespace nimbrel
