#pragma once
// The FPV camera's analogue-video look: its shader and its two noise textures (made by tools/assetgen).
#include <memory>

namespace nimbrel {

class Shader;
class Texture2D;

struct CameraEffects {
    static constexpr const char* VHS_SHADER = "Nimbrel/CameraVHS";

    static std::shared_ptr<Shader> VhsShader();
    // Grain, one pattern per channel.
    static std::shared_ptr<Texture2D> VhsGrainTexture();
    // Scan-line noise: sideways offsets, the tracking wobble and glitch runs.
    static std::shared_ptr<Texture2D> VhsLinesTexture();
};

}  // namespace nimbrel
