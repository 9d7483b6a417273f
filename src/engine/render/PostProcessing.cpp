/*
 * Applies motion blur, barrel distortion and side bars to a camera's image as full-screen passes.
 * The materials are built on first use; OnRenderImage then sets the uniforms and lets
 * Graphics::Blit draw source into destination. Motion blur also looks up the first enabled volume
 * in a shared registry, takes its settings from there and carries a history image from one call to
 * the next.
 */
#include "engine/render/PostProcessing.h"

#include <algorithm>
#include "engine/render/Graphics.h"

namespace nimbrel {
namespace {

constexpr const char* BLEND_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _History;
uniform float _HistoryWeight;
out vec4 o_Color;
void main() {
    o_Color = mix(texture(_MainTex, v_UV), texture(_History, v_UV), _HistoryWeight);
}
)";

// The divisor is the distortion factor's own value at a corner, where r2 is 0.25 * (aspect *
// aspect + 1), so corners map onto themselves. With aspect 1 and _Amount 0.5, k is 0.25 and r2
// there is 0.5, giving 1.125 / 1.125 = 1.
constexpr const char* FISHEYE_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Amount;
out vec4 o_Color;
void main() {
    float aspect = _MainTex_TexelSize.z / max(_MainTex_TexelSize.w, 1.0);
    vec2 d = (v_UV - 0.5) * vec2(aspect, 1.0);
    float r2 = dot(d, d);
    // Barrel: the centre is magnified, the rim pulled in; the corners stay near their place.
    float k = _Amount * 0.5;
    vec2 uv = 0.5 + (d * (1.0 + k * r2) / (1.0 + k * 0.25 * (aspect * aspect + 1.0))) / vec2(aspect, 1.0);
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        o_Color = vec4(0.0, 0.0, 0.0, 1.0);
    else
        o_Color = texture(_MainTex, uv);
}
)";

constexpr const char* BARS_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform float _Coverage;
out vec4 o_Color;
void main() {
    if (v_UV.x < _Coverage || v_UV.x > 1.0 - _Coverage)
        o_Color = vec4(0.0, 0.0, 0.0, 1.0);
    else
        o_Color = texture(_MainTex, v_UV);
}
)";

// The compiled shader is shared by name, but each call makes a new Material, so two effects can
// hold different uniform values.
std::shared_ptr<Material> EffectMaterial(std::string_view name, const char* fragment) {
    std::shared_ptr<Shader> shader = Shader::TryFind(name);
    if (!shader) {
        shader = Shader::CreateImageEffect(std::string(name), fragment);
        Shader::Register(shader);
    }
    return std::make_shared<Material>(shader);
}

}  // namespace

std::vector<PostProcessVolume*>& PostProcessVolume::Registry() {
    static std::vector<PostProcessVolume*> volumes;
    return volumes;
}

void PostProcessVolume::OnEnable() {
    Registry().push_back(this);
}
void PostProcessVolume::OnDisable() {
    std::erase(Registry(), this);
}

PostProcessVolume* PostProcessVolume::Find() {
    return Registry().empty() ? nullptr : Registry().front();
}

void PostProcessLayer::OnEnable() {
    _historyValid = false;
}

void PostProcessLayer::OnDisable() {
    _history.reset();
    _historyValid = false;
}

void PostProcessLayer::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    PostProcessVolume* volume = PostProcessVolume::Find();
    MotionBlur* blur =
        volume && volume->Profile() ? volume->Profile()->TryGetSettings<MotionBlur>() : nullptr;
    if (!blur || !blur->Active() || volume->Weight() <= 0) {
        // The history goes stale while blur is off; clearing the flag makes the next blurred image
        // start afresh.
        _historyValid = false;
        Graphics::Blit(source, destination);
        return;
    }
    if (!_history || _history->Width() != source->Width() || _history->Height() != source->Height()) {
        _history = std::make_unique<RenderTexture>(source->Width(), source->Height(), 0);
        _historyValid = false;
    }
    if (!_blend) _blend = EffectMaterial("Hidden/MotionBlur", BLEND_FRAGMENT);
    // The first image seeds the history with itself, so the blend below returns it unchanged.
    if (!_historyValid) {
        Graphics::Blit(source, _history.get());
        _historyValid = true;
    }
    _blend->SetTexture("_History", _history.get());
    // A shutter angle of 270 with volume weight 1 gives 270 / 360 * 0.5 = 0.375.
    _blend->SetFloat("_HistoryWeight", blur->HistoryWeight() * volume->Weight());
    Graphics::Blit(source, destination, _blend.get());
    // Storing the blended result rather than the source makes the blur recursive: at 0.375, an old
    // image fades by that factor with every further call.
    Graphics::Blit(destination, _history.get());
}

void FisheyeEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!_material) _material = EffectMaterial("Hidden/Fisheye", FISHEYE_FRAGMENT);
    _material->SetFloat("_Amount", _amount);
    Graphics::Blit(source, destination, _material.get());
}

void SideBarsEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    if (!_material) _material = EffectMaterial("Hidden/SideBars", BARS_FRAGMENT);
    float aspect = static_cast<float>(source->Width()) / static_cast<float>(source->Height());
    // A 16:9 source with a visible 4:3 gives 0.5 * (1 - 0.75) = 0.125, an eighth of the width per
    // bar. A source no wider than the visible aspect gets no bars, nor does an aspect of zero or
    // less.
    float coverage =
        aspect > _visibleAspect && _visibleAspect > 0 ? 0.5f * (1.0f - _visibleAspect / aspect) : 0.0f;
    _material->SetFloat("_Coverage", coverage);
    Graphics::Blit(source, destination, _material.get());
}

}  // namespace nimbrel
