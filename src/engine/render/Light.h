#pragma once
// The sun: one directional light along its object's forward axis, with optional shadows; and the scene-wide
// ambient light and fog.
#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace nimbrel {

enum class LightShadows { NONE, HARD, SOFT };

class Light : public Component {
public:
    Color LightColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    // 0 = no darkening, 1 = full shadow.
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }
    float ShadowBias() const { return _shadowBias; }
    void SetShadowBias(float bias) { _shadowBias = bias; }
    // Direction the light travels, in world space.
    Vector3 Direction() const;

    // The light the renderer uses: the brightest enabled one.
    static Light* Sun();

    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::White();
    float _intensity = 1.0f;
    LightShadows _shadows = LightShadows::HARD;
    float _shadowStrength = 1.0f;
    float _shadowBias = 0.002f;
};

class RenderSettings {
public:
    static Color AmbientLight() { return _ambient; }
    static void SetAmbientLight(Color color) { _ambient = color; }
    static bool Fog() { return _fog; }
    static void SetFog(bool on) { _fog = on; }
    static Color FogColor() { return _fogColor; }
    static void SetFogColor(Color color) { _fogColor = color; }
    // Linear fog between these distances from the camera.
    static float FogStartDistance() { return _fogStart; }
    static float FogEndDistance() { return _fogEnd; }
    static void SetFogDistances(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }
    static void Reset();

private:
    static inline Color _ambient{0.35f, 0.37f, 0.42f, 1};
    static inline bool _fog = false;
    static inline Color _fogColor{0.6f, 0.65f, 0.7f, 1};
    static inline float _fogStart = 50.0f;
    static inline float _fogEnd = 300.0f;
};

}  // namespace nimbrel
