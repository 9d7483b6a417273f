/*
 * Stores a material's values in a small list keyed by property id and sends them to the shader
 * when drawing. Setters find or add an entry through Slot; the getters by name return a zero or
 * null value when there is none. Apply walks the list in the order in which entries were first
 * set, and it needs the shader's program to be bound already.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace nimbrel {
namespace {
// Atomic, so that materials created on different threads still get different ids.
std::atomic<uint32_t> g_nextMaterialId{1};
}

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)), _id(g_nextMaterialId++) {
    // Gives the main colour a value from the start, so that GetColor returns white and not zero
    // before a caller sets it.
    SetColor(Color::White());
}

// Owned textures are shared with the original, and borrowed ones stay borrowed, so their owner
// must keep them alive for the copy as well.
Material::Material(const Material& other)
    : _name(other._name),
      _shader(other._shader),
      _properties(other._properties),
      _renderQueue(other._renderQueue),
      _id(g_nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto material = std::make_shared<Material>(Shader::Find(shaderName));
    material->SetName(std::string(shaderName));
    return material;
}

Material::Property* Material::FindProperty(int id) {
    for (Property& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

const Material::Property* Material::FindProperty(int id) const {
    for (const Property& p : _properties)
        if (p.id == id) return &p;
    return nullptr;
}

// An existing entry is reused even if its kind changes. The reference holds only until the next
// new id, as adding an entry may move the list.
Material::Property& Material::Slot(int id, Kind kind) {
    Property* p = FindProperty(id);
    if (!p) {
        _properties.push_back(Property{});
        p = &_properties.back();
        p->id = id;
    }
    p->kind = kind;
    return *p;
}

void Material::SetFloat(int id, float value) {
    Slot(id, Kind::FLOAT).value = Vector4(value, 0, 0, 0);
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = FindProperty(Shader::PropertyToId(name));
    return p ? p->value.x : 0.0f;
}

Color Material::GetColor(std::string_view name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(int id, Vector4 value) {
    Slot(id, Kind::VECTOR).value = value;
}

Vector4 Material::GetVector(std::string_view name) const {
    const Property* p = FindProperty(Shader::PropertyToId(name));
    return p ? p->value : Vector4();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Property& p = Slot(Shader::PropertyToId(name), Kind::TEXTURE);
    p.texture = std::move(texture);
    // Just one of the two pointers is kept set, because readers prefer the owned texture and would
    // never see a borrowed one behind it.
    p.borrowed = nullptr;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
    Property& p = Slot(Shader::PropertyToId(name), Kind::TEXTURE);
    p.texture.reset();
    p.borrowed = texture;
}

Texture* Material::GetTexture(std::string_view name) const {
    const Property* p = FindProperty(Shader::PropertyToId(name));
    if (!p || p->kind != Kind::TEXTURE) return nullptr;
    return p->texture ? p->texture.get() : p->borrowed;
}

bool Material::HasProperty(std::string_view name) const {
    return FindProperty(Shader::PropertyToId(name)) != nullptr;
}

int Material::RenderQueue() const {
    if (_renderQueue >= 0) return _renderQueue;
    return _shader ? _shader->State().Queue : RenderState::QUEUE_GEOMETRY;
}

void Material::Apply(Shader& shader, int firstUnit) {
    int unit = firstUnit;
    for (Property& p : _properties) {
        int location = shader.UniformLocation(p.id);
        // The shader has no such uniform, so the value is skipped; a material may carry values
        // that its present shader does not use.
        if (location < 0) continue;
        switch (p.kind) {
            case Kind::FLOAT:
                glUniform1f(location, p.value.x);
                break;
            case Kind::VECTOR:
                glUniform4f(location, p.value.x, p.value.y, p.value.z, p.value.w);
                break;
            case Kind::TEXTURE: {
                Texture* texture = p.texture ? p.texture.get() : p.borrowed;
                // A null texture takes no unit. With firstUnit 2 and entries A, null, B, texture A
                // gets unit 2 and B gets unit 3.
                if (!texture) break;
                uint32_t name = texture->NativeTexture();
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, name);
                glUniform1i(location, unit);
                ++unit;
                break;
            }
        }
    }
    // Leaves unit 0 active, so that later texture binds do not land on the last unit used here.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace nimbrel
