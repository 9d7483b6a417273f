#pragma once
// The analogue-video look of the FPV image: line jitter, a rolling tracking band, colour glitches and grain,
// drawn from two noise textures. The image is drawn at a fixed 382 x 576 and scaled back up, so the cost does
// not follow the screen size and the picture gets the coarse look of an analogue feed. The map bounds move
// the four amounts towards their maxima near the edge of the map and back to the values captured at start.
#include <memory>

#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"

namespace nimbrel {

class CameraVHSFilter : public ImageEffect {
public:
    static constexpr int TARGET_WIDTH = 382;
    static constexpr int TARGET_HEIGHT = 576;
    static constexpr const char* NOISE_TEXTURE = "VHS";
    static constexpr const char* LINES_TEXTURE = "VHS2";

    const float MaxJitterValue = 5.0f;
    const float MaxTrackingValue = 3.0f;
    const float MaxGlitchValue = 1.87f;
    const float MaxNoiseValue = 5.0f;

    float DefaultTracking = 0;
    float DefaultJitter = 0;
    float DefaultGlitch = 0;
    float DefaultNoise = 0;

    // Set by the camera template. Without a shader the image passes through unchanged.
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }
    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetTextures(std::shared_ptr<Texture> noise, std::shared_ptr<Texture> lines) {
        _noiseTexture = std::move(noise);
        _linesTexture = std::move(lines);
    }

    float Tracking() const { return _tracking; }
    void SetTracking(float value);
    float Jitter() const { return _jitter; }
    void SetJitter(float value);
    float Glitch() const { return _glitch; }
    void SetGlitch(float value);
    float Noise() const { return _noise; }
    void SetNoise(float value);

    // The four amounts back to the ones captured at start.
    void ResetParameters();

    // The material exists between the first image and the next disable.
    bool HasMaterial() const { return _material != nullptr; }

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override;

private:
    std::shared_ptr<Shader> _shader;
    std::unique_ptr<Material> _material;
    std::shared_ptr<Texture> _noiseTexture;
    std::shared_ptr<Texture> _linesTexture;
    float _tracking = 0;
    float _jitter = 1;
    float _glitch = 0;
    float _noise = 1;
};

}  // namespace nimbrel
