/*
 * Fits an orthographic light view around the part of a camera's view that receives shadows,
 * prepares a depth texture for the casters and gives shaders what they need to sample it.
 * EnsureContext must come before BeginPass, so that the target is not rebuilt from names of a lost
 * context. BeginPass stores the matrix, softness, strength and texel size, and EndPass marks the
 * map as drawn. Apply and ApplyReceiving read that stored state, so one object holds one fitted
 * view at a time and the next BeginPass overwrites it.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/scene/Transform.h"

namespace nimbrel {
namespace {

// A lit shader always has a depth-compare sampler; it must never share a unit with a colour sampler.
constexpr int SHADOW_UNIT = 7;
// How far behind the viewed region the map still catches casters (tall gates, hills).
constexpr float CASTER_REACH = 60.0f;
// Depth pushed away from the light while casters draw, against shadow acne on lit faces.
constexpr float OFFSET_FACTOR = 1.5f;
constexpr float OFFSET_UNITS = 4.0f;

struct Sphere {
    Vector3 Center;
    float Radius = 0;
};

// A sphere around the part of the view that receives shadows: the frustum cut at the shadow distance.
Sphere ShadowedViewSphere(Camera& camera) {
    Transform* t = camera.GetTransform();
    const float reach = std::min(camera.FarClipPlane(), RenderQuality::ShadowDistance());
    const float tanHalf = std::tan(camera.FieldOfView() * Mathf::DEG2RAD * 0.5f);
    Vector3 center;
    Vector3 corners[8];
    int n = 0;
    for (float d : {camera.NearClipPlane(), reach}) {
        // An orthographic view has the same half height at both depths; a perspective one widens
        // with distance.
        const float h = camera.Orthographic() ? camera.OrthographicSize() : d * tanHalf;
        const float w = h * camera.Aspect();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                corners[n] = t->Position() + t->Rotation() * Vector3(sx * w, sy * h, d);
                center += corners[n++];
            }
    }
    center /= 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, center));
    // Rounding up hides tiny float differences between frames, which would otherwise change the
    // texel size and defeat the snapping. With near 0.3, reach 100, a 60 degree field of view and
    // aspect 1, the far corners lie about 95.7 from the centre, giving 96.
    return {center, std::ceil(radius)};
}

// The light's orthographic view of the sphere, reaching CASTER_REACH further back for casters.
ShadowMap::LightView LightViewOf(Vector3 direction, Sphere sphere, int size) {
    // Within about 8 degrees of vertical the up vector nearly parallels the light and no longer
    // fixes the roll, so forward replaces it.
    const Quaternion rotation = Quaternion::LookRotation(
        direction, std::fabs(direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    // Snap the centre to whole shadow texels so the edges do not crawl as the camera moves.
    Vector3 local = Quaternion::Inverse(rotation) * sphere.Center;
    // World width of one texel: radius 50 on a 2048 map gives 100 / 2048, about 0.0488, so a local
    // x of 10.03 snaps to 205 texels, about 10.01. Depth stays unsnapped because moving along the
    // light shifts no texel sideways.
    const float texel = 2.0f * sphere.Radius / size;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const Vector3 center = rotation * local;
    const float radius = sphere.Radius;
    const float back = radius + CASTER_REACH;
    // The eye sits `back` behind the centre with the near plane at 0. For radius 50 that is 110
    // back and a far plane at 160, so the sphere fills depths 60 to 160 and casters use the first
    // 60.
    const Matrix4x4 view = Matrix4x4::TRS(center - direction * back, rotation, Vector3::One()).Inverse();
    const Matrix4x4 projection =
        Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.0f, back + radius);
    return {projection * view, center};
}

// From clip space to the shadow map's texture and depth range, depth pulled towards the light by `bias`.
Matrix4x4 ShadowTextureMatrix(const Matrix4x4& lightViewProjection, float bias) {
    Matrix4x4 toTexture = Matrix4x4::Identity();
    toTexture(0, 0) = toTexture(1, 1) = toTexture(2, 2) = 0.5f;
    toTexture(0, 3) = toTexture(1, 3) = 0.5f;
    // Maps -1..1 to 0..1, less the bias: depth 0.2 with bias 0.05 becomes 0.1 + 0.45 = 0.55.
    toTexture(2, 3) = 0.5f - bias;
    return toTexture * lightViewProjection;
}

}  // namespace

ShadowMap::~ShadowMap() {
    // Names from a lost context may belong to other objects in the current one, so they are
    // dropped undeleted. Names still 0 are ignored by GL.
    if (!GraphicsDevice::IsCurrent(_generation)) return;
    GLuint framebuffer = _framebuffer;
    glDeleteFramebuffers(1, &framebuffer);
    GLuint textures[2] = {_texture, _unshadowedTexture};
    glDeleteTextures(2, textures);
}

bool ShadowMap::Casts(const Light* sun) {
    return sun && sun->Shadows() != LightShadows::NONE && RenderQuality::Shadows() != ShadowQuality::DISABLE;
}

float ShadowMap::CasterRange() {
    return RenderQuality::ShadowDistance() + CASTER_REACH;
}

void ShadowMap::EnsureContext() {
    if (GraphicsDevice::IsCurrent(_generation) && _unshadowedTexture) return;
    _generation = GraphicsDevice::Generation();
    _texture = _framebuffer = 0;
    _size = 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    _unshadowedTexture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    // The largest integer reads as depth 1, the far end, so the default less-or-equal comparison
    // passes for every reference depth.
    const uint32_t far = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ShadowMap::EnsureTarget(int size) {
    // Storage from glTexStorage2D cannot be resized, so a new size needs a new texture and
    // framebuffer.
    if (size == _size && _texture) return;
    GLuint texture = _texture, framebuffer = _framebuffer;
    if (texture) glDeleteTextures(1, &texture);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Linear filtering on a comparison sampler blends the results of neighbouring depth tests, not
    // the depths themselves.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour drawing and reading are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    _texture = texture;
    _framebuffer = framebuffer;
    _size = size;
}

ShadowMap::LightView ShadowMap::BeginPass(Camera& camera, const Light& light) {
    const int size =
        std::min(RenderQuality::ShadowMapSize(RenderQuality::ShadowRes()), GraphicsDevice::MaxTextureSize());
    EnsureTarget(size);
    const LightView lightView = LightViewOf(light.Direction(), ShadowedViewSphere(camera), size);
    _matrix = ShadowTextureMatrix(lightView.ViewProjection, light.ShadowBias());
    // Soft edges need both the light and the quality setting to ask for them.
    _soft = light.Shadows() == LightShadows::SOFT && RenderQuality::Shadows() == ShadowQuality::ALL;
    _strength = Mathf::Clamp01(light.ShadowStrength());
    _texel = 1.0f / size;

    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, size, size);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise old
    // depths could survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(OFFSET_FACTOR, OFFSET_UNITS);
    return lightView;
}

void ShadowMap::EndPass() {
    // Only the polygon offset is undone; the map's framebuffer and viewport stay set, so the
    // caller must bind its own target before drawing the view.
    glDisable(GL_POLYGON_OFFSET_FILL);
    _active = true;
}

void ShadowMap::Apply(const Shader::Standard& uniforms, bool lit) const {
    if (lit) {
        glUniformMatrix4fv(uniforms.ShadowMatrix, 1, GL_FALSE, _matrix.Data());
        SetParameters(uniforms.ShadowParams, true);
    }
    if (uniforms.ShadowMap < 0) return;
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    // The sampler gets a depth texture even when no map is active, keeping the comparison valid.
    glBindTexture(GL_TEXTURE_2D, _active ? _texture : _unshadowedTexture);
    glUniform1i(uniforms.ShadowMap, SHADOW_UNIT);
    glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::ApplyReceiving(const Shader::Standard& uniforms, bool receives) const {
    // Apply has already set the parameters as receiving, so this must follow it, with the same
    // program still bound.
    if (uniforms.ShadowParams >= 0) SetParameters(uniforms.ShadowParams, receives);
}

void ShadowMap::SetParameters(int location, bool receives) const {
    glUniform4f(location, _strength, _active && receives ? 1.0f : 0.0f, _soft ? 1.0f : 0.0f, _texel);
}

}  // namespace nimbrel
