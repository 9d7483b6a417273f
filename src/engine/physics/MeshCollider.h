#pragma once
// A static triangle mesh (level geometry). As a bare shell it has no inside: rays are never skipped for
// starting in it, and a thin body that gets past a triangle within one step is pushed on through. Closed
// convex meshes (pillars, posts) can be made solid with SetConvex: their hull collides like a box does.
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace nimbrel {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Three indices per triangle into `vertices` (object space). Indices out of range are logged and the mesh
    // is refused.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    // Collide as the convex hull of the vertices, a solid, instead of as the triangles.
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    // The nearest point on any triangle.
    Vector3 ClosestPoint(Vector3 worldPoint) const override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale) const override;
    bool ContainsPoint(Vector3 worldPoint) const override;
    bool StaticOnly() const override { return true; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
    std::unique_ptr<btTriangleMesh> _mesh;  // shared by every shape built over it
    bool _convex = false;
};

}  // namespace nimbrel
