/*
 * Turns shader names and GLSL text into linked GL programs. Lookups go through a process-wide
 * registry that makes the built-in shaders when they are first asked for, and surface shaders
 * share one vertex interface so their fragment stages can be swapped. Creating a shader only
 * stores its sources; the first Bind or IsSupported with a context compiles them, and again after
 * the context has been replaced. Property names become process-wide integer ids, which each shader
 * maps to its own uniform locations, so a shader must be bound before its locations are asked for.
 */
#include "engine/render/Shader.h"

#include <atomic>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/GLProgram.h"

namespace nimbrel {
namespace {

std::atomic<uint32_t> g_nextShaderId{1};

// The two members grow together and never shrink: ids[name] is the index of that name in names, so
// an id stays valid for the whole run and means the same in every shader.
struct PropertyTable {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
// A function-local static is built on the first call, so static initialisers in other files can
// already ask for ids.
PropertyTable& Properties() {
    static PropertyTable table;
    return table;
}

// std::less<> lets find take a string_view without building a std::string for each lookup.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> registry;
    return registry;
}

// What both surface vertex stages (meshes, and lines and trails) take in and hand on, so every surface
// fragment stage works over either.
constexpr std::string_view SURFACE_VERTEX_INTERFACE = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
uniform mat4 u_ViewProj;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_ShadowPos;
)";

// The inverse transpose keeps normals perpendicular to the surface under uneven scale. The result
// is not unit length, so the fragment stage has to normalise it.
constexpr std::string_view MESH_VERTEX_MAIN = R"(uniform mat4 u_ShadowMatrix;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = transpose(inverse(mat3(a_Model))) * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    v_ShadowPos = u_ShadowMatrix * world;
    gl_Position = u_ViewProj * world;
}
)";

// Lines and trails: each point comes twice with the line's direction there, scaled by half the width, as its
// normal; the texture's v tells the left edge (0) from the right (1). The strip is turned to face the camera
// here, so a static line is uploaded once for every camera and frame.
constexpr std::string_view LINE_VERTEX_MAIN = R"(uniform vec3 u_CameraPosition;
uniform vec4 u_ViewForward;
const float TINY = 1e-5;
void main() {
    vec3 point = (a_Model * vec4(a_Position, 1.0)).xyz;
    float halfWidth = length(a_Normal);
    vec3 offset = vec3(0.0);
    vec3 tangent = mat3(a_Model) * a_Normal;
    vec3 toCamera = u_ViewForward.w > 0.5 ? -u_ViewForward.xyz : u_CameraPosition - point;
    float tangentLength = length(tangent), toCameraLength = length(toCamera);
    if (halfWidth > 0.0 && tangentLength > TINY && toCameraLength > TINY) {
        vec3 side = cross(tangent / tangentLength, toCamera / toCameraLength);
        float sideLength = length(side);
        if (sideLength > TINY) offset = side / sideLength * halfWidth * (a_UV.y * 2.0 - 1.0);
    }
    vec3 world = point + offset;
    v_WorldPos = world;
    v_Normal = vec3(0.0, 1.0, 0.0);
    v_UV = a_UV;
    v_Color = a_Color;
    v_ShadowPos = vec4(0.0);
    gl_Position = u_ViewProj * vec4(world, 1.0);
}
)";

// The interface must come first because it starts with the #version line, which GLSL requires
// ahead of all other code.
std::string SurfaceVertex(std::string_view main) {
    std::string source(SURFACE_VERTEX_INTERFACE);
    source += main;
    return source;
}
std::string MeshVertex() {
    return SurfaceVertex(MESH_VERTEX_MAIN);
}
std::string LineVertex() {
    return SurfaceVertex(LINE_VERTEX_MAIN);
}

// u_ShadowParams holds the strength in x, on/off in y, four-tap softening in z and the tap offset
// in w. Points outside the shadow map count as lit. With strength 0.6, a fully shadowed point
// keeps 0.4 of the direct light; the ambient part is never shadowed. Fog is linear from
// u_FogParams.x to y: with 10 and 50, a point at distance 20 keeps (50 - 20) / 40 = 0.75 of its
// own colour. The max avoids dividing by zero when both distances are equal.
constexpr const char* LIT_FRAGMENT = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_ShadowPos;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPosition;
uniform vec4 u_FogColor;
uniform vec4 u_FogParams;
uniform sampler2DShadow u_ShadowMap;
uniform vec4 u_ShadowParams;
out vec4 o_Color;

float Shadow() {
    if (u_ShadowParams.y < 0.5) return 1.0;
    vec3 p = v_ShadowPos.xyz / v_ShadowPos.w;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float lit;
    if (u_ShadowParams.z > 0.5) {
        float t = u_ShadowParams.w;
        lit = 0.25 * (texture(u_ShadowMap, p + vec3(-t, -t, 0.0)) + texture(u_ShadowMap, p + vec3(t, -t, 0.0)) +
                      texture(u_ShadowMap, p + vec3(-t, t, 0.0)) + texture(u_ShadowMap, p + vec3(t, t, 0.0)));
    } else {
        lit = texture(u_ShadowMap, p);
    }
    return mix(1.0, lit, u_ShadowParams.x);
}

void main() {
    vec4 base = _Color * texture(_MainTex, v_UV) * v_Color;
    vec3 n = normalize(v_Normal);
    float diffuse = max(dot(n, -u_LightDirection), 0.0);
    vec3 rgb = base.rgb * (u_Ambient + u_LightColor * diffuse * Shadow());
    if (u_FogParams.z > 0.5) {
        float d = distance(v_WorldPos, u_CameraPosition);
        float keep = clamp((u_FogParams.y - d) / max(u_FogParams.y - u_FogParams.x, 1e-4), 0.0, 1.0);
        rgb = mix(u_FogColor.rgb, rgb, keep);
    }
    o_Color = vec4(rgb, base.a);
}
)";

constexpr const char* UNLIT_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = _Color * texture(_MainTex, v_UV) * v_Color;
}
)";

// Writes no colour: the depth that rasterising leaves behind is the whole result.
constexpr const char* SHADOW_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Makes one oversized triangle from the vertex index alone, so no vertex buffer is needed. Indices
// 0, 1 and 2 give p = (0,0), (2,0), (0,2), which land at (-1,-1), (3,-1), (-1,3) in clip space;
// the visible part gets v_UV from 0 to 1.
constexpr const char* FULLSCREEN_VERTEX = R"(#version 300 es
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* COPY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV);
}
)";

// Returns null for a name that is not built in, and does not register what it makes; TryFind does
// that.
std::shared_ptr<Shader> MakeBuiltin(std::string_view name) {
    RenderState state;
    if (name == Shader::LIT) {
        state.Lit = true;
        return std::make_shared<Shader>(std::string(name), MeshVertex(), LIT_FRAGMENT, state);
    }
    if (name == Shader::UNLIT)
        return std::make_shared<Shader>(std::string(name), MeshVertex(), UNLIT_FRAGMENT, state);
    if (name == Shader::UNLIT_TRANSPARENT || name == Shader::LINE) {
        state.Blend = BlendMode::ALPHA;
        // Without depth writes, a transparent surface does not hide others drawn after it that lie
        // behind it, so they still blend.
        state.DepthWrite = false;
        state.Cull = CullMode::OFF;
        state.Queue = RenderState::QUEUE_TRANSPARENT;
        // Goes through CreateLineSurface rather than make_shared so that the shader is also marked
        // as facing the camera.
        if (name == Shader::LINE) return Shader::CreateLineSurface(std::string(name), UNLIT_FRAGMENT, state);
        return std::make_shared<Shader>(std::string(name), MeshVertex(), UNLIT_FRAGMENT, state);
    }
    if (name == "Hidden/ShadowCaster") {
        state.Cull = CullMode::OFF;
        return std::make_shared<Shader>(std::string(name), MeshVertex(), SHADOW_FRAGMENT, state);
    }
    if (name == Shader::BLIT_COPY) return Shader::CreateImageEffect(std::string(name), COPY_FRAGMENT);
    return nullptr;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state)
    : _name(std::move(name)),
      _vertexSource(std::move(vertexSource)),
      _fragmentSource(std::move(fragmentSource)),
      _state(state),
      _id(g_nextShaderId++) {}

// A program name means something only in the context that made it. Once the generation has moved
// on, the same number could belong to another program, so it is left alone.
Shader::~Shader() {
    if (_program && GraphicsDevice::IsCurrent(_generation)) glDeleteProgram(_program);
}

// A registered shader wins over a built-in of the same name. Misses are not remembered, so a name
// that fails now is found once something registers it.
std::shared_ptr<Shader> Shader::TryFind(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    if (it != registry.end()) return it->second;
    std::shared_ptr<Shader> builtin = MakeBuiltin(name);
    if (builtin) registry.emplace(std::string(name), builtin);
    return builtin;
}

std::shared_ptr<Shader> Shader::CreateSurface(std::string name, std::string fragmentSource,
                                              RenderState state) {
    return Create(std::move(name), MeshVertex(), std::move(fragmentSource), state);
}

std::shared_ptr<Shader> Shader::CreateLineSurface(std::string name, std::string fragmentSource,
                                                  RenderState state) {
    std::shared_ptr<Shader> shader = Create(std::move(name), LineVertex(), std::move(fragmentSource), state);
    shader->_facesCamera = true;
    return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    std::shared_ptr<Shader> shader = TryFind(name);
    if (!shader) Log::Error(Str("Shader :: Find :: no shader named ", name));
    return shader;
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                       RenderState state) {
    return std::make_shared<Shader>(std::move(name), std::move(vertexSource), std::move(fragmentSource),
                                    state);
}

// Depth testing is off so the pass covers the whole target whatever depth it holds, and depth
// writes are off so that depth survives.
std::shared_ptr<Shader> Shader::CreateImageEffect(std::string name, std::string fragmentSource) {
    RenderState state;
    state.Cull = CullMode::OFF;
    state.DepthTest = false;
    state.DepthWrite = false;
    return std::make_shared<Shader>(std::move(name), FULLSCREEN_VERTEX, std::move(fragmentSource), state);
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    // Replaces an earlier shader of that name for later lookups, while holders of the old one keep
    // it alive. std::move is only a cast here; the pointer is emptied by the assignment itself,
    // after Name() has supplied the key.
    Registry()[shader->Name()] = std::move(shader);
}

int Shader::PropertyToId(std::string_view name) {
    PropertyTable& table = Properties();
    auto it = table.ids.find(std::string(name));
    if (it != table.ids.end()) return it->second;
    // Ids are dense from 0, which lets UniformLocation use them as vector indices.
    int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// An unknown id gives an empty string. The reference points into the table, so use it before
// PropertyToId adds another name, which may move the strings.
const std::string& Shader::PropertyName(int id) {
    static const std::string NONE;
    const PropertyTable& table = Properties();
    return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[static_cast<size_t>(id)] : NONE;
}

bool Shader::Build() {
    _program = 0;
    // Recorded before linking, so a failure also belongs to this context and IsSupported does not
    // compile the same broken source on every call.
    _generation = GraphicsDevice::Generation();
    _locations.clear();
    const GLuint program =
        LinkGLProgram(_vertexSource.c_str(), _fragmentSource.c_str(), Str("Shader :: Build :: ", _name));
    if (!program) {
        _failed = true;
        return false;
    }
    _program = program;
    // A uniform the program does not use yields -1, which the glUniform calls silently ignore, so
    // one set of fields serves all shaders.
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    _uniforms.ViewProj = at("u_ViewProj");
    _uniforms.CameraPosition = at("u_CameraPosition");
    _uniforms.ViewForward = at("u_ViewForward");
    _uniforms.LightDirection = at("u_LightDirection");
    _uniforms.LightColor = at("u_LightColor");
    _uniforms.Ambient = at("u_Ambient");
    _uniforms.FogColor = at("u_FogColor");
    _uniforms.FogParams = at("u_FogParams");
    _uniforms.ShadowMatrix = at("u_ShadowMatrix");
    _uniforms.ShadowMap = at("u_ShadowMap");
    _uniforms.ShadowParams = at("u_ShadowParams");
    _uniforms.MainTex = at("_MainTex");
    _uniforms.MainTexelSize = at("_MainTex_TexelSize");
    _uniforms.Time = at("_Time");
    return true;
}

// More than a query: it may compile and link on the spot. Without a context it returns false and
// leaves the state as it was, so a later call can still succeed.
bool Shader::IsSupported() {
    if (!GraphicsDevice::HasContext()) return false;
    if (!GraphicsDevice::IsCurrent(_generation)) {
        // The old program went with its context, so it is forgotten rather than deleted, and a
        // shader that failed there gets one new try.
        _program = 0;
        _failed = false;
    }
    if (!_program && !_failed) Build();
    return _program != 0;
}

bool Shader::Bind() {
    if (!IsSupported()) return false;
    glUseProgram(_program);
    return true;
}

// In the cache, -2 means not looked up yet and -1 means looked up but absent, so GL is asked once
// per property and program. Asking for id 5 on an empty cache grows it to six entries of -2 and
// fills only the last. Before the program exists, -1 is returned without being cached.
int Shader::UniformLocation(int propertyId) {
    if (!_program || propertyId < 0) return -1;
    if (propertyId >= static_cast<int>(_locations.size()))
        _locations.resize(static_cast<size_t>(propertyId) + 1, -2);
    int& location = _locations[static_cast<size_t>(propertyId)];
    if (location == -2) location = glGetUniformLocation(_program, PropertyName(propertyId).c_str());
    return location;
}

}  // namespace nimbrel
