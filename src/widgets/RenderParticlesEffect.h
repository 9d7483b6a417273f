#pragma once
// Shows what a separate camera sees (a particle effect) as a picture in the interface. The render target is
// made when the component is created and released with it.
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Camera;
class RawImage;
class RenderTexture;

class RenderParticlesEffect : public Component {
public:
    // Set before the component is created (within a construction scope).
    Camera* particlesCamera = nullptr;
    Vector2 imageResolution{256, 256};
    RawImage* targetImage = nullptr;

    void Awake() override;
    void OnDestroy() override;
    const std::shared_ptr<RenderTexture>& RenderTarget() const { return renderTexture; }

private:
    std::shared_ptr<RenderTexture> renderTexture;
    Ref<Camera> _camera;
    Ref<RawImage> _image;
};

}  // namespace nimbrel
