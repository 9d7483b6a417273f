/*
 * Keeps the shared list of enabled renderers, manages their material slots and turns a mesh object
 * into draws. OnEnable and OnDisable add and remove a renderer, and each one remembers its
 * position in the list. Each slot has a flag in _ownCopy that tells a shared material from a
 * private copy: the setters clear it, and GetMaterial and GetMaterials copy on first use.
 * MeshRenderer finds its mesh through the MeshFilter on the same object and adds one draw per
 * slot.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

void Renderer::OnEnable() {
    _registryIndex = Registry().size();
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    auto& registry = Registry();
    // A renderer that is not registered holds SIZE_MAX, which fails the range test, so a repeated
    // disable does nothing.
    if (_registryIndex >= registry.size() || registry[_registryIndex] != this) return;
    // Swap-remove keeps this O(1) for scenes with many renderers.
    registry[_registryIndex] = registry.back();
    // Must run before the pop and the reset below: when this renderer is itself the last entry,
    // the write hits its own index and SIZE_MAX then replaces it.
    registry[_registryIndex]->_registryIndex = _registryIndex;
    registry.pop_back();
    _registryIndex = SIZE_MAX;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _ownCopy.push_back(false);
    } else {
        _materials[0] = std::move(material);
        _ownCopy[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _ownCopy.assign(_materials.size(), false);
}

Material* Renderer::GetMaterial() {
    if (_materials.empty()) return nullptr;
    // Other renderers keep the original, as only this slot is pointed at the copy. A null slot is
    // returned as null.
    if (!_ownCopy[0] && _materials[0]) {
        _materials[0] = std::make_shared<Material>(*_materials[0]);
        _materials[0]->SetName(_materials[0]->Name() + " (Instance)");
        _ownCopy[0] = true;
    }
    return _materials[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    for (size_t i = 0; i < _materials.size(); ++i) {
        if (_ownCopy[i] || !_materials[i]) continue;
        _materials[i] = std::make_shared<Material>(*_materials[i]);
        _materials[i]->SetName(_materials[i]->Name() + " (Instance)");
        _ownCopy[i] = true;
    }
    return _materials;
}

void MeshRenderer::Awake() {
    _filter = GetComponent<MeshFilter>();
}

MeshFilter* MeshRenderer::Filter() const {
    // Looks again while no filter is held, so one added after Awake is still found.
    if (!_filter) _filter = GetComponent<MeshFilter>();
    return _filter.Get();
}

Bounds MeshRenderer::WorldBounds() const {
    MeshFilter* filter = Filter();
    if (!filter || !filter->GetMesh()) return {GetTransform()->Position(), {}};
    return filter->GetMesh()->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void MeshRenderer::Collect(DrawList& list) {
    MeshFilter* filter = Filter();
    if (!filter || !filter->GetMesh()) return;
    const Matrix4x4& model = GetTransform()->LocalToWorldMatrix();
    for (const auto& material : _materials)
        list.Add(filter->GetMesh().get(), material.get(), model, _castShadows == ShadowCastingMode::ON);
}

GameObject* CreateMeshObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

}  // namespace nimbrel
