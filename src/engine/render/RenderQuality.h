#pragma once
// Render-side display and quality controls. The settings store reaches them through the platform facades
// (Screen, QualitySettings); the renderer reads them every frame, so every change takes effect on the next
// frame.
#include <cstdint>

#include "engine/platform/QualitySettings.h"

namespace nimbrel {

class RenderQuality {
public:
    // Level forced on every texture in FORCE_ENABLE mode (a texture's own higher level is kept).
    static constexpr int FORCED_ANISO_LEVEL = 8;
    static constexpr float MIN_RENDER_SCALE = 0.1f;
    static constexpr float MAX_RENDER_SCALE = 2.0f;

    // Internal resolution of screen cameras relative to the window (upscaled on present).
    static float RenderScale() { return _renderScale; }
    static void SetRenderScale(float scale);
    // 0 (off), 2, 4 or 8 samples of the offscreen buffer the screen cameras draw into; clamped to what GL
    // offers.
    static int AntiAliasing() { return _antiAliasing; }
    static void SetAntiAliasing(int samples);
    // Number of top mip levels skipped on every texture (0 = full resolution), 0..3.
    static int TextureLimit() { return _textureLimit; }
    static void SetTextureLimit(int limit);
    static AnisotropicFiltering Anisotropic() { return _anisotropic; }
    static void SetAnisotropic(AnisotropicFiltering mode);
    static ShadowQuality Shadows() { return _shadows; }
    static void SetShadows(ShadowQuality quality);
    static ShadowResolution ShadowRes() { return _shadowResolution; }
    static void SetShadowResolution(ShadowResolution resolution);
    // Side of the square shadow map for a resolution setting: 512, 1024, 2048, 4096.
    static int ShadowMapSize(ShadowResolution resolution);
    static float ShadowDistance() { return _shadowDistance; }
    static void SetShadowDistance(float metres);
    // Our maps have one level of detail; the bias and the lowest level in use are stored for LOD groups.
    static float LodBias() { return _lodBias; }
    static void SetLodBias(float bias);
    static int MaximumLodLevel() { return _maximumLodLevel; }
    static void SetMaximumLodLevel(int level);
    // 0 off, 1 every vertical blank, -1 adaptive; applied by the window.
    static int VSyncCount() { return _vSyncCount; }
    static void SetVSyncCount(int count);

    // Bumped whenever a texture-sampling setting changes, so textures re-apply their parameters on next bind.
    static uint32_t SamplingVersion() { return _samplingVersion; }
    // Restores the defaults (tests).
    static void Reset();

private:
    static inline float _renderScale = 1.0f;
    static inline int _antiAliasing = 0;
    static inline int _textureLimit = 0;
    static inline AnisotropicFiltering _anisotropic = AnisotropicFiltering::ENABLE;
    static inline ShadowQuality _shadows = ShadowQuality::ALL;
    static inline ShadowResolution _shadowResolution = ShadowResolution::MEDIUM;
    static inline float _shadowDistance = 80.0f;
    static inline float _lodBias = 1.0f;
    static inline int _maximumLodLevel = 0;
    static inline int _vSyncCount = 1;
    static inline uint32_t _samplingVersion = 1;
};

}  // namespace nimbrel
