#pragma once
// The sun's shadow map: a depth texture seen from the light, fitted for each camera around the part of its
// view that receives shadows, and the uniforms lit shaders read it through. The renderer draws the casters
// into it between BeginPass and EndPass. Needs a current GL context, except for the static questions.
#include <cstdint>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/Shader.h"

namespace nimbrel {

class Camera;
class Light;

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Makes its GL objects in the current context, again after a context change (the old ones died with
    // theirs).
    void EnsureContext();

    // Whether the sun (none allowed) throws shadows at the current quality.
    static bool Casts(const Light* sun);
    // How far from the camera a caster may stand and still throw a shadow into the shadowed part of the view.
    static float CasterRange();

    struct LightView {
        Matrix4x4 ViewProjection;
        Vector3 Center;
    };
    // Fits the map to the camera's view and the light, and binds its framebuffer cleared, with the depth
    // offset the casters draw with; they draw through the returned view until EndPass.
    LightView BeginPass(Camera& camera, const Light& light);
    // Ends the casters' pass: lit shaders now read the map.
    void EndPass();
    // No map for the coming view: every receiver reads fully lit.
    void Disable() { _active = false; }

    // Sets a freshly bound shader's shadow uniforms: the matrix and parameters when it is lit, and the map on
    // its own texture unit whenever the shader samples it.
    void Apply(const Shader::Standard& uniforms, bool lit) const;
    // Per batch: whether its objects receive shadows.
    void ApplyReceiving(const Shader::Standard& uniforms, bool receives) const;

private:
    // The depth texture and its framebuffer, made again when the size changes.
    void EnsureTarget(int size);
    void SetParameters(int location, bool receives) const;

    uint32_t _generation = 0;
    uint32_t _texture = 0;
    uint32_t _framebuffer = 0;
    // One texel that lights everything, bound while no map is drawn.
    uint32_t _unshadowedTexture = 0;
    int _size = 0;
    bool _active = false;
    bool _soft = false;
    float _strength = 1.0f;
    float _texel = 0.0f;
    Matrix4x4 _matrix;
};

}  // namespace nimbrel
