#include "race/MapBoundsCollider.h"

namespace nimbrel {

// Any collider counts: only the drone has a body that moves into the bounds (ghosts carry no colliders).
void MapBoundsCollider::OnTriggerEnter(Collider* /*other*/) {
    if (_droneInside) return;
    _droneInside = true;
    OnDroneEnter.Invoke();
}

void MapBoundsCollider::OnTriggerExit(Collider* /*other*/) {
    _droneInside = false;
}

}  // namespace nimbrel
