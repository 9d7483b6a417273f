/*
 * Holds four clamped picture amounts and draws the camera image with them through a small
 * temporary texture. Start must run before anything moves the amounts, because what it stores is
 * what ResetParameters restores.
 */
#include "drone/camera/CameraVHSFilter.h"

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"

namespace nimbrel {

void CameraVHSFilter::SetTracking(float value) {
    _tracking = Mathf::Clamp(value, 0.0f, MaxTrackingValue);
}
void CameraVHSFilter::SetJitter(float value) {
    _jitter = Mathf::Clamp(value, 0.0f, MaxJitterValue);
}
void CameraVHSFilter::SetGlitch(float value) {
    // Values outside the range are pulled to its ends: a glitch of 3 becomes 1.87, and -1 becomes
    // 0.
    _glitch = Mathf::Clamp(value, 0.0f, MaxGlitchValue);
}
void CameraVHSFilter::SetNoise(float value) {
    _noise = Mathf::Clamp(value, 0.0f, MaxNoiseValue);
}

void CameraVHSFilter::ResetParameters() {
    _tracking = DefaultTracking;
    _jitter = DefaultJitter;
    _glitch = DefaultGlitch;
    _noise = DefaultNoise;
}

void CameraVHSFilter::Start() {
    DefaultTracking = _tracking;
    DefaultJitter = _jitter;
    DefaultGlitch = _glitch;
    DefaultNoise = _noise;
}

void CameraVHSFilter::OnDisable() {
    // The next OnRenderImage makes the material again, and that is also when a shader set in the
    // meantime takes effect.
    _material.reset();
}

void CameraVHSFilter::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!_shader) {
        Graphics::Blit(source, destination);
        return;
    }
    if (!_material) _material = std::make_unique<Material>(_shader);
    _material->SetTexture(NOISE_TEXTURE, _noiseTexture.get());
    _material->SetTexture(LINES_TEXTURE, _linesTexture.get());
    _material->SetFloat("TRACKING", _tracking);
    _material->SetFloat("JITTER", _jitter);
    _material->SetFloat("GLITCH", _glitch);
    _material->SetFloat("NOISE", _noise);
    RenderTexture* coarse =
        RenderTexture::GetTemporary(TARGET_WIDTH, TARGET_HEIGHT, 0, 1, FilterMode::TRILINEAR);
    // The shader runs in the first copy, at the small size; the second only scales the result to
    // the destination. The temporary texture is released after that second copy has read it.
    Graphics::Blit(source, coarse, _material.get());
    Graphics::Blit(coarse, destination);
    RenderTexture::ReleaseTemporary(coarse);
}

}  // namespace nimbrel
