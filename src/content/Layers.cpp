/*
 * Gives the fixed layer numbers their readable names; calling it again just sets the same names
 * once more.
 */
#include "content/Layers.h"

#include "engine/scene/GameObject.h"

namespace nimbrel {

void Layers::Register() {
    LayerMask::SetLayerName(DRONE_BODY, "DroneBody");
    LayerMask::SetLayerName(DRONE_LIFT_OBJECT, "DroneLiftObject");
    LayerMask::SetLayerName(RACE_GATES, "RaceGates");
    LayerMask::SetLayerName(RATE_GRAPHS, "RateGraphs");
    LayerMask::SetLayerName(MENU_PARTICLES, "MenuParticles");
}

}  // namespace nimbrel
