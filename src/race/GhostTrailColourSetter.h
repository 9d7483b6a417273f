#pragma once
// Colours a ghost drone: its two trails with one material of their own, and its body in the same colour, so
// each replayed lap is told apart and a ghost far ahead still shows in the FPV picture.
#include <memory>
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Material;
class TrailRenderer;

class GhostTrailColourSetter : public Component {
public:
    static constexpr const char* COLOUR_PROPERTY = "_Color";

    // The body takes the colour nearly opaque, so it reads against the sky and the ground alike.
    static constexpr float BODY_OPACITY = 0.9f;

    void SetColour(Color colour);
    void SetTrails(TrailRenderer* left, TrailRenderer* right);
    // The body's materials take the colour and keep their own opacity.
    void SetBodyMaterials(std::vector<std::shared_ptr<Material>> materials) {
        _bodyMaterials = std::move(materials);
    }

private:
    std::vector<std::shared_ptr<Material>> _bodyMaterials;
    Ref<Component> _trailRendererLeft;
    Ref<Component> _trailRendererRight;
};

}  // namespace nimbrel
