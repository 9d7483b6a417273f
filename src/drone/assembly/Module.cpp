/*
 * On start, puts the module's object and its listed children on the drone body layer, without
 * recursing; a negative layer index changes nothing.
 */
#include "drone/assembly/Module.h"

#include "drone/physics/DroneLayerNames.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void Module::OnStart() {
    int layer = LayerMask::NameToLayer(DroneLayerNames::DRONE_BODY);
    if (layer < 0) return;
    GameObject* self = GetGameObject();
    self->SetLayer(layer);
    for (Transform* child : self->GetTransform()->Children()) child->GetGameObject()->SetLayer(layer);
}

}  // namespace nimbrel
