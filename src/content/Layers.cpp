/*
 * Gives layers 8 to 12 their names in LayerMask, taking the drone and gate names from
 * DroneLayerNames so that each name is spelled in one place.
 */
#include "content/Layers.h"

#include "drone/physics/DroneLayerNames.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void Layers::Register() {
    LayerMask::SetLayerName(DRONE_BODY, DroneLayerNames::DRONE_BODY);
    LayerMask::SetLayerName(DRONE_LIFT_OBJECT, DroneLayerNames::DRONE_LIFT_OBJECT);
    LayerMask::SetLayerName(RACE_GATES, DroneLayerNames::RACE_GATES);
    LayerMask::SetLayerName(RATE_GRAPHS, "RateGraphs");
    LayerMask::SetLayerName(MENU_PARTICLES, "MenuParticles");
}

}  // namespace nimbrel
