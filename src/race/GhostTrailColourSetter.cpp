/*
 * Gives both trails of a ghost the same coloured material: the left trail's material list is
 * fetched, its first entry coloured, and the list set on both. Without a left trail or any
 * material nothing changes, even if there is a right trail.
 */
#include "race/GhostTrailColourSetter.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace nimbrel {

void GhostTrailColourSetter::SetTrails(TrailRenderer* left, TrailRenderer* right) {
    _trailRendererLeft = left;
    _trailRendererRight = right;
}

void GhostTrailColourSetter::SetColour(Color colour) {
    auto* left = static_cast<TrailRenderer*>(_trailRendererLeft.Get());
    auto* right = static_cast<TrailRenderer*>(_trailRendererRight.Get());
    if (!left) return;
    std::vector<std::shared_ptr<Material>> materials = left->GetMaterials();
    if (materials.empty()) return;
    materials[0]->SetColor(COLOUR_PROPERTY, colour);
    left->SetSharedMaterials(materials);
    if (right) right->SetSharedMaterials(materials);
}

}  // namespace nimbrel
