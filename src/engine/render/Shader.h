#pragma once
// GLSL ES 3.00 programs with a name and a fixed render state. Built-in shaders are found by name; effects and
// content add their own. Material properties reach the program as uniforms of the same name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

enum class BlendMode { OPAQUE, ALPHA, ADDITIVE };
enum class CullMode { OFF, BACK, FRONT };

struct RenderState {
    static constexpr int QUEUE_BACKGROUND = 1000;
    static constexpr int QUEUE_GEOMETRY = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;
    static constexpr int QUEUE_OVERLAY = 4000;

    BlendMode Blend = BlendMode::OPAQUE;
    CullMode Cull = CullMode::BACK;
    bool DepthWrite = true;
    bool DepthTest = true;
    int Queue = QUEUE_GEOMETRY;
    // Lit shaders read the light, fog and shadow uniforms.
    bool Lit = false;
};

class Shader {
public:
    // Names of the built-in shaders.
    static constexpr std::string_view LIT = "Nimbrel/Lit";
    static constexpr std::string_view UNLIT = "Nimbrel/Unlit";
    static constexpr std::string_view UNLIT_TRANSPARENT = "Nimbrel/UnlitTransparent";
    static constexpr std::string_view LINE = "Nimbrel/Line";
    static constexpr std::string_view BLIT_COPY = "Hidden/BlitCopy";

    Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // A registered or built-in shader; null (logged) when unknown.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // The same without the log line, for optional shaders.
    static std::shared_ptr<Shader> TryFind(std::string_view name);
    static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource,
                                          std::string fragmentSource, RenderState state = {});
    // A shader over the engine's own mesh vertex stage: the fragment stage receives `v_WorldPos`, `v_Normal`,
    // `v_UV` and `v_Color`.
    static std::shared_ptr<Shader> CreateSurface(std::string name, std::string fragmentSource,
                                                 RenderState state = {});
    // The same for lines and trails, over the vertex stage that turns their strips to face the camera.
    static std::shared_ptr<Shader> CreateLineSurface(std::string name, std::string fragmentSource,
                                                     RenderState state = {});
    // Built by CreateLineSurface: draws the strips line renderers leave unturned.
    bool FacesCamera() const { return _facesCamera; }
    // A full-screen pass: the fragment stage receives `in vec2 v_UV` and the source image as `_MainTex`.
    static std::shared_ptr<Shader> CreateImageEffect(std::string name, std::string fragmentSource);
    // Makes a shader findable by name (replacing one of the same name).
    static void Register(std::shared_ptr<Shader> shader);

    // Interned property names, shared by all shaders and materials.
    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return _name; }
    const RenderState& State() const { return _state; }
    uint32_t Id() const { return _id; }

    // GL side (renderer only). Bind compiles on first use; false when the program does not build (logged
    // once).
    bool Bind();
    bool IsSupported();
    // -1 when the program has no such uniform.
    int UniformLocation(int propertyId);
    int UniformLocation(std::string_view name) { return UniformLocation(PropertyToId(name)); }
    uint32_t Program() const { return _program; }

    // Locations of the uniforms the renderer sets itself.
    struct Standard {
        int ViewProj = -1, CameraPosition = -1, ViewForward = -1, LightDirection = -1, LightColor = -1,
            Ambient = -1;
        int FogColor = -1, FogParams = -1, ShadowMatrix = -1, ShadowMap = -1, ShadowParams = -1;
        int MainTex = -1, MainTexelSize = -1, Time = -1;
    };
    const Standard& Uniforms() const { return _uniforms; }

private:
    bool Build();

    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    RenderState _state;
    uint32_t _id = 0;
    uint32_t _program = 0;
    uint32_t _generation = 0;
    bool _failed = false;
    bool _facesCamera = false;
    Standard _uniforms;
    std::vector<int> _locations;  // by property id; -2 = not looked up yet
};

}  // namespace nimbrel
