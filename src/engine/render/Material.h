#pragma once
// A shader plus named values (floats, colours, vectors, textures). Renderers share materials; a renderer's
// own copy is made on first request so that changing it leaves the other users alone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace nimbrel {

class Material {
public:
    // The colour the built-in shaders tint with.
    static constexpr std::string_view MAIN_COLOR = "_Color";
    static constexpr std::string_view MAIN_TEXTURE = "_MainTex";

    explicit Material(std::shared_ptr<Shader> shader);
    // Copies shader, values and queue; the copy has its own identity (and is never batched with the
    // original).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    static std::shared_ptr<Material> Create(std::string_view shaderName);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }
    uint32_t Id() const { return _id; }

    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetColor(std::string_view name, Color value) {
        SetVector(Shader::PropertyToId(name), value.ToVector4());
    }
    Color GetColor(std::string_view name) const;
    // Shorthand for the main colour.
    void SetColor(Color value) { SetColor(MAIN_COLOR, value); }
    Color GetColor() const { return GetColor(MAIN_COLOR); }
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToId(name), value); }
    void SetVector(int id, Vector4 value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Borrowed: the caller keeps the texture alive while the material draws with it (render targets in
    // effects).
    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // -1 follows the shader's queue.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    // Renderer only: uploads every value to the bound program, textures from `firstUnit` on.
    void Apply(Shader& shader, int firstUnit);

private:
    enum class Kind : uint8_t { FLOAT, VECTOR, TEXTURE };
    struct Property {
        int id = 0;
        Kind kind = Kind::FLOAT;
        Vector4 value;
        std::shared_ptr<Texture> texture;
        Texture* borrowed = nullptr;
    };
    Property* FindProperty(int id);
    const Property* FindProperty(int id) const;
    Property& Slot(int id, Kind kind);

    std::string _name;
    std::shared_ptr<Shader> _shader;
    std::vector<Property> _properties;
    int _renderQueue = -1;
    uint32_t _id = 0;
};

}  // namespace nimbrel
