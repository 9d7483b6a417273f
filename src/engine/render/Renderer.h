#pragma once
// Components that draw: the base keeps the materials (shared, or the renderer's own copies) and registers
// itself with the renderer while enabled; MeshRenderer draws the mesh of the MeshFilter on the same object.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class Camera;

enum class ShadowCastingMode { OFF, ON };

// One mesh drawn with one material; the renderer batches items that share both.
struct DrawItem {
    Mesh* DrawMesh = nullptr;
    Material* DrawMaterial = nullptr;
    Matrix4x4 Model;
    float Distance = 0;
    bool Mirrored = false;
    bool CastShadows = false;
    bool ReceiveShadows = true;
    uint64_t Key = 0;
};

// What a renderer sees of the camera it is drawn for, and where it puts its draws.
struct DrawList {
    const Camera* ViewCamera = nullptr;
    Vector3 ViewPosition;
    Vector3 ViewForward;
    std::vector<DrawItem> Items;
    void Add(Mesh* mesh, Material* material, const Matrix4x4& model, bool castShadows);
};

class Renderer : public Component {
public:
    // The material of the first slot and all slots; every slot draws the whole mesh once.
    Material* SharedMaterial() const { return _materials.empty() ? nullptr : _materials[0].get(); }
    std::shared_ptr<Material> SharedMaterialPtr() const {
        return _materials.empty() ? nullptr : _materials[0];
    }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The renderer's own copy of the first material, made on first call; from then on it is also what
    // SharedMaterial returns, so both reach the same material.
    Material* GetMaterial();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    ShadowCastingMode CastShadows() const { return _castShadows; }
    void SetCastShadows(ShadowCastingMode mode) { _castShadows = mode; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    // World-space box used for culling.
    virtual Bounds WorldBounds() const = 0;
    // Adds this renderer's draws for a camera (after culling).
    virtual void Collect(DrawList& list) = 0;

    // Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<Renderer*>& All();

    // Subclasses that override these must call them: they keep the renderer's registration.
    void OnEnable() override;
    void OnDisable() override;

protected:
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _ownCopy;
    ShadowCastingMode _castShadows = ShadowCastingMode::ON;
    bool _receiveShadows = true;

private:
    size_t _registryIndex = SIZE_MAX;
};

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> _mesh;
};

class MeshRenderer : public Renderer {
public:
    Bounds WorldBounds() const override;
    void Collect(DrawList& list) override;
    void Awake() override;

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> _filter;
};

// A ready object with a mesh filter and renderer: the usual way content builds a visible shape.
class GameObject;
class Transform;
GameObject* CreateMeshObject(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Transform* parent = nullptr);

}  // namespace nimbrel
