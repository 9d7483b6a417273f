#pragma once
// A full-screen effect on a camera's image. The camera runs the enabled effects on its object in component
// order, each reading the previous image (source) and writing the next (destination); the last writes the
// camera's target.
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class ImageEffect : public Component {
public:
    // Must write every pixel of destination (Graphics::Blit(source, destination) passes the image on
    // unchanged).
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

}  // namespace nimbrel
