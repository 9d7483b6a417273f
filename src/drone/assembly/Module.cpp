/*
 * Moves a part and its direct children to the drone layer at start; deeper descendants keep their
 * own layer.
 */
#include "drone/assembly/Module.h"

#include "engine/scene/GameObject.h"

namespace nimbrel {

void Module::OnStart() {
    int layer = LayerMask::NameToLayer(LAYER_NAME_DRONE_BODY);
    if (layer < 0) return;
    GameObject* self = GetGameObject();
    self->SetLayer(layer);
    for (Transform* child : self->GetTransform()->Children()) child->GetGameObject()->SetLayer(layer);
}

}  // namespace nimbrel
