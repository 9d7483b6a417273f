#pragma once
// Soft dots drifting up behind the menus: a small rig far from every map, seen only by its own camera, whose
// picture the backdrop shows through RenderParticlesEffect. The dots swell as they rise from the bottom of
// their field and shrink away at its top, so the field has no edge; the camera rests while the backdrop's
// elements are faded out (in flight).
#include <array>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Camera;
class CanvasGroup;
class RectTransform;
class Transform;

class MenuParticles : public Component {
public:
    static constexpr int COUNT = 36;
    // The field seen by the camera, in the rig's units.
    static constexpr float FIELD_HEIGHT = 10;
    static constexpr float FIELD_WIDTH = 22;
    // The picture's pixels; its shape matches the field's.
    static constexpr Vector2 RESOLUTION{440, 200};

    // Builds the rig and its picture stretched over `area`; the picture shows while `elements` is visible.
    static MenuParticles* Build(RectTransform* area, CanvasGroup* elements);

    void Update() override;

private:
    struct Dot {
        Transform* Object = nullptr;
        float X = 0, Y = 0, Size = 0, Speed = 0, Sway = 0, SwayRate = 0, Phase = 0;
    };
    std::array<Dot, COUNT> _dots{};
    Ref<Camera> _camera;
    Ref<CanvasGroup> _elements;
};

}  // namespace nimbrel
