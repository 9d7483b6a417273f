/*
 * Gives a ghost one colour in two steps: the body materials, then the trail material that both
 * renderers end up sharing.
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
    for (const std::shared_ptr<Material>& body : _bodyMaterials) {
        const float opacity = body->GetColor(COLOUR_PROPERTY).a;
        body->SetColor(COLOUR_PROPERTY, {colour.r, colour.g, colour.b, opacity});
    }
    auto* left = static_cast<TrailRenderer*>(_trailRendererLeft.Get());
    auto* right = static_cast<TrailRenderer*>(_trailRendererRight.Get());
    // The body is already coloured here, so a ghost without a left trail still shows its colour.
    if (!left) return;
    std::vector<std::shared_ptr<Material>> materials = left->GetMaterials();
    if (materials.empty()) return;
    materials[0]->SetColor(COLOUR_PROPERTY, colour);
    left->SetSharedMaterials(materials);
    // One colour write serves both trails.
    if (right) right->SetSharedMaterials(materials);
}

}  // namespace nimbrel
