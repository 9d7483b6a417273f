/*
 * Creates one render texture in Awake and hands it to both a camera, which draws into it, and an
 * image, which shows it. OnDestroy undoes both links before it releases the texture.
 */
#include "widgets/RenderParticlesEffect.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace nimbrel {

void RenderParticlesEffect::Awake() {
    // Without an assigned camera, the one on the same object is used.
    _camera = particlesCamera ? particlesCamera : GetComponent<Camera>();
    _image = targetImage;
    // 24 bits is the deepest depth buffer the renderer makes.
    renderTexture = std::make_shared<RenderTexture>(static_cast<int>(imageResolution.x),
                                                    static_cast<int>(imageResolution.y), 24);
    if (Camera* camera = _camera.Get()) camera->SetTargetTexture(renderTexture);
    if (RawImage* image = _image.Get()) image->SetTexture(renderTexture);
}

void RenderParticlesEffect::OnDestroy() {
    if (!renderTexture) return;
    // Cleared only if the camera still draws into this texture; a target set by others since then
    // stays.
    if (Camera* camera = _camera.Get(); camera && camera->TargetTexture() == renderTexture)
        camera->SetTargetTexture(nullptr);
    if (RawImage* image = _image.Get(); image && image->GetTexture() == renderTexture)
        image->SetTexture(nullptr);
    renderTexture->Release();
    renderTexture.reset();
}

}  // namespace nimbrel
