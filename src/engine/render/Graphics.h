#pragma once
// Drawing outside the scene: full-screen copies between targets, with or without a material.
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace nimbrel {

class Graphics {
public:
    // Copies source into destination (scaled to fit); a null destination is the screen buffer.
    static void Blit(Texture* source, RenderTexture* destination);
    // Draws a full-screen pass of the material's shader with source bound as "_MainTex".
    static void Blit(Texture* source, RenderTexture* destination, Material* material);
    // Draws with front and back faces swapped (for mirrored views).
    static bool InvertCulling() { return _invertCulling; }
    static void SetInvertCulling(bool invert) { _invertCulling = invert; }

private:
    static inline bool _invertCulling = false;
};

}  // namespace nimbrel
