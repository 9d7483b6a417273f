/*
 * Holds the process-wide render settings in static members and checks most of them on the way in.
 * Some values are clamped into range, while others that make no sense leave the old setting in
 * place, in some cases with a warning. Changes to texture sampling also raise a version counter,
 * and the vertical sync count goes straight to the current window.
 */
#include "engine/render/RenderQuality.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Window.h"

namespace nimbrel {

void RenderQuality::SetRenderScale(float scale) {
    // NaN needs the finite test, since comparing it with zero is false. Scales of 3 and 0.05 pass
    // here and are clamped to 2 and 0.1.
    if (!std::isfinite(scale) || scale <= 0.0f) {
        Log::Warning(
            Str("RenderQuality :: SetRenderScale :: ", scale, " is not a usable scale; kept ", _renderScale));
        return;
    }
    _renderScale = Mathf::Clamp(scale, MIN_RENDER_SCALE, MAX_RENDER_SCALE);
}

void RenderQuality::SetAntiAliasing(int samples) {
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Log::Warning(
            Str("RenderQuality :: SetAntiAliasing :: ", samples, " samples is not 0, 2, 4 or 8; ignored"));
        return;
    }
    _antiAliasing = samples;
}

void RenderQuality::SetTextureLimit(int limit) {
    limit = Mathf::Clamp(limit, 0, 3);
    // Compared after the clamp, so 5 counts as 3. An unchanged limit leaves the version alone and
    // spares textures from re-applying their parameters.
    if (limit == _textureLimit) return;
    _textureLimit = limit;
    ++_samplingVersion;
}

void RenderQuality::SetAnisotropic(AnisotropicFiltering mode) {
    if (mode == _anisotropic) return;
    _anisotropic = mode;
    ++_samplingVersion;
}

void RenderQuality::SetShadows(ShadowQuality quality) {
    _shadows = quality;
}
void RenderQuality::SetShadowResolution(ShadowResolution resolution) {
    _shadowResolution = resolution;
}

int RenderQuality::ShadowMapSize(ShadowResolution resolution) {
    switch (resolution) {
        case ShadowResolution::LOW:
            return 512;
        case ShadowResolution::MEDIUM:
            return 1024;
        case ShadowResolution::HIGH:
            return 2048;
        case ShadowResolution::VERY_HIGH:
            return 4096;
    }
    // Reached only by a value outside the enum, which gets the MEDIUM size.
    return 1024;
}

void RenderQuality::SetShadowDistance(float metres) {
    if (std::isfinite(metres) && metres > 0.0f) _shadowDistance = metres;
}

void RenderQuality::SetLodBias(float bias) {
    if (std::isfinite(bias) && bias > 0.0f) _lodBias = bias;
}

void RenderQuality::SetMaximumLodLevel(int level) {
    _maximumLodLevel = Mathf::Clamp(level, 0, 7);
}

void RenderQuality::SetVSyncCount(int count) {
    if (count != 0 && count != 1 && count != -1) {
        Log::Warning(Str("RenderQuality :: SetVSyncCount :: ", count, " is not 0, 1 or -1; ignored"));
        return;
    }
    _vSyncCount = count;
    // Without a window the count is only stored.
    if (Window* window = Window::Current()) window->SetSwapInterval(count);
}

void RenderQuality::Reset() {
    _renderScale = 1.0f;
    _antiAliasing = 0;
    _textureLimit = 0;
    _anisotropic = AnisotropicFiltering::ENABLE;
    _shadows = ShadowQuality::ALL;
    _shadowResolution = ShadowResolution::MEDIUM;
    _shadowDistance = 80.0f;
    _lodBias = 1.0f;
    _maximumLodLevel = 0;
    _vSyncCount = 1;
    // Raised without comparing old and new values, so textures refresh after every reset.
    ++_samplingVersion;
}

}  // namespace nimbrel
