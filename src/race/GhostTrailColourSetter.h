#pragma once
// Colours the two trails of a ghost drone with one material of their own.
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class TrailRenderer;

class GhostTrailColourSetter : public Component {
public:
    static constexpr const char* COLOUR_PROPERTY = "_Color";

    void SetColour(Color colour);
    void SetTrails(TrailRenderer* left, TrailRenderer* right);

private:
    Ref<Component> _trailRendererLeft;
    Ref<Component> _trailRendererRight;
};

}  // namespace nimbrel
