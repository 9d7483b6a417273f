/*
 * Supplies the analogue-video image effect with its fragment shader and two noise textures, each
 * made when first asked for. The shader is kept in the engine's shader registry and looked up by
 * name on every call, while the textures are held in function statics. DroneTemplates fetches all
 * three when it builds the FPV camera.
 */
#include "content/CameraEffects.h"

#include "engine/core/AssetPath.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace nimbrel {
namespace {

// Drawn into the effect's 382 x 576 target. Every amount at 0 leaves the picture as it was, except for the
// scan lines of the coarse target itself.
constexpr const char* VHS_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D VHS;
uniform sampler2D VHS2;
uniform float TRACKING;
uniform float JITTER;
uniform float GLITCH;
uniform float NOISE;
uniform float _Time;
out vec4 o_Color;

void main() {
    vec2 uv = v_UV;
    // A new column of line noise 30 times a second, like the fields of an analogue feed.
    float field = floor(_Time * 30.0);
    vec4 lines = texture(VHS2, vec2(fract(field * 0.618034), uv.y));

    // Every line slips sideways by its own small amount.
    float jitter = (lines.r - 0.5) * JITTER * 0.0025;

    // The tracking band rolls up the picture, tearing the lines inside it sideways.
    float d = fract(uv.y - fract(_Time * 0.17));
    float band = smoothstep(0.0, 0.05, d) * (1.0 - smoothstep(0.05, 0.18, d));
    float tear = band * TRACKING * 0.035 * (lines.g - 0.25);

    // Glitch runs shove whole groups of lines and split the colours.
    float block = step(0.5, lines.b) * lines.b;
    float shove = block * GLITCH * 0.03 * (lines.g - 0.5);
    float split = 0.0015 + GLITCH * 0.004 * (0.5 + block);

    uv.x += jitter + tear + shove;
    vec3 colour;
    colour.r = texture(_MainTex, uv + vec2(split, 0.0)).r;
    colour.g = texture(_MainTex, uv).g;
    colour.b = texture(_MainTex, uv - vec2(split, 0.0)).b;

    vec2 grainAt = uv * vec2(1.5, 2.25) + vec2(fract(field * 0.754877), fract(field * 0.569840));
    vec3 grain = texture(VHS, grainAt).rgb - 0.5;
    float luma = grain.r * 0.6 + grain.g * 0.4;
    colour += vec3(luma) * NOISE * 0.07 + grain * NOISE * 0.02;
    // Snow inside the tracking band.
    colour = mix(colour, vec3(0.5 + grain.b * 1.5), clamp(band * TRACKING * 0.18, 0.0, 1.0));
    // Analogue colour: a little washed out, lines faintly visible.
    colour = mix(colour, vec3(dot(colour, vec3(0.299, 0.587, 0.114))), 0.12);
    colour *= 0.95 + 0.05 * sin(v_UV.y * 576.0 * 3.14159265);
    o_Color = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
)";

// Loads one noise picture and sets it up for the shader's lookups; gives null when the file can't
// be loaded.
std::shared_ptr<Texture2D> LoadNoise(const char* file) {
    std::shared_ptr<Texture2D> texture = Texture2D::LoadFromFile(AssetPath(file));
    if (!texture) return nullptr;
    // Grain coordinates run past 1: at uv.y = 1 the scale of 2.25 plus an offset below 1 reaches
    // almost 3.25, so the picture has to tile.
    texture->SetWrapMode(TextureWrapMode::REPEAT);
    // Unblended texels keep each field on a single column of line noise. At 0.1 s the field is 3,
    // and 3 * 0.618034 wraps to column position 0.854.
    texture->SetFilterMode(FilterMode::POINT);
    return texture;
}

}  // namespace

std::shared_ptr<Shader> CameraEffects::VhsShader() {
    std::shared_ptr<Shader> shader = Shader::TryFind(VHS_SHADER);
    // Only a miss in the registry builds the shader, so repeated calls share one.
    if (!shader) {
        shader = Shader::CreateImageEffect(VHS_SHADER, VHS_FRAGMENT);
        Shader::Register(shader);
    }
    return shader;
}

std::shared_ptr<Texture2D> CameraEffects::VhsGrainTexture() {
    // Loaded on the first call; a null from a failed load is kept too.
    static const std::shared_ptr<Texture2D> texture = LoadNoise("textures/vhs_grain.png");
    return texture;
}

// Red drives the jitter, green the tear and shove, and blue turns the shove on from 0.5 up. With
// JITTER at 1, a red of 1 shifts a line by 0.00125 of the width, about half a pixel of 382.
std::shared_ptr<Texture2D> CameraEffects::VhsLinesTexture() {
    static const std::shared_ptr<Texture2D> texture = LoadNoise("textures/vhs_lines.png");
    return texture;
}

}  // namespace nimbrel
