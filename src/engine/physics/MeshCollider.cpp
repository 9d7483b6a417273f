/*
 * Builds a Bullet shape from an indexed triangle list, either the bare triangles or the convex
 * hull of the vertices, and answers nearest-point queries over the same data. SetMesh checks its
 * input, leaves the world, replaces the arrays and the Bullet mesh together and joins again.
 * ContainsPoint and ClosestPoint work in world space on the arrays kept here, without asking
 * Bullet.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// Bullet's default margin is 0.04, which would make a hull noticeably fatter than its mesh.
constexpr float HULL_MARGIN = 0.001f;

// Nearest point of triangle abc to p (regions of the triangle's Voronoi diagram).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    // d1 and d2 grow with p's distance along each edge from a; when neither is positive, a itself
    // is nearest.
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Beside edge ab, d1 - d3 is the edge's squared length: for an edge 2 long with d1 = 3 and d3
    // = -1 the point lies 3/4 of the way to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denominator = 1 / (va + vb + vc);
    // The weights are scaled to add up to one: va, vb, vc of 1, 1, 2 become 0.25, 0.25, 0.5, and
    // a's share is implied.
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() {
    // The shape refers to the mesh: leave the world before the mesh goes.
    LeaveWorld();
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // Both checks run before anything changes, so a refused mesh leaves the old one in place.
    if (indices.size() % 3 != 0) {
        Log::Error(Str("MeshCollider :: SetMesh :: '", GetGameObject()->Name(), "' has ", indices.size(),
                       " indices, not whole triangles"));
        return false;
    }
    for (int index : indices) {
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            Log::Error(Str("MeshCollider :: SetMesh :: '", GetGameObject()->Name(), "' index ", index,
                           " is outside its ", vertices.size(), " vertices"));
            return false;
        }
    }
    LeaveWorld();
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // With no indices _mesh stays null, and CreateShape then returns no shape.
    _mesh.reset();
    if (!_indices.empty()) {
        _mesh = std::make_unique<btTriangleMesh>();
        for (size_t i = 0; i < _indices.size(); i += 3) {
            _mesh->addTriangle(ToBullet(_vertices[static_cast<size_t>(_indices[i])]),
                               ToBullet(_vertices[static_cast<size_t>(_indices[i + 1])]),
                               ToBullet(_vertices[static_cast<size_t>(_indices[i + 2])]));
        }
    }
    JoinWorld();
    return true;
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    if (!_mesh) return nullptr;
    if (_convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale is baked into the points. Passing false puts off the bounding box until every
        // point is in.
        for (const Vector3& v : _vertices) hull->addPoint(ToBullet(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        // Bullet grows a hull by its margin; keep that well inside what rays and contacts are measured to.
        hull->setMargin(HULL_MARGIN);
        return hull;
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(_mesh.get(), true);
    // The scaling lives on the shared mesh data, so set it every time, also back to one.
    shape->setLocalScaling(ToBullet(scale));
    return shape;
}

// Inside the hull: on the same side of every triangle's plane as the middle of the vertices, whichever
// way the triangles are wound.
bool MeshCollider::ContainsPoint(Vector3 worldPoint) const {
    if (!_convex || _indices.empty()) return false;
    const Transform* t = GetTransform();
    auto corner = [&](size_t i) {
        return t->TransformPoint(_vertices[static_cast<size_t>(_indices[i])] + Center());
    };
    Vector3 middle;
    for (size_t i = 0; i < _indices.size(); ++i) middle += corner(i);
    middle = middle * (1.0f / static_cast<float>(_indices.size()));
    for (size_t i = 0; i < _indices.size(); i += 3) {
        const Vector3 a = corner(i);
        const Vector3 normal = Vector3::Cross(corner(i + 1) - a, corner(i + 2) - a);
        if (normal.SqrMagnitude() < 1e-12f) continue;
        const float side = Vector3::Dot(normal, worldPoint - a);
        const float inner = Vector3::Dot(normal, middle - a);
        // With a face at x = 1, its normal along +x and the middle at 0, inner is negative: a
        // point at 0.5 has a negative side too and passes, one at 1.5 is outside. When the mesh is
        // flat, inner is 0 and just points in its plane pass.
        if (side * inner < 0 || (inner == 0 && side != 0)) return false;
    }
    return true;
}

Vector3 MeshCollider::ClosestPoint(Vector3 worldPoint) const {
    if (_indices.empty()) return worldPoint;
    // A point inside a solid is its own nearest point; a bare shell goes on to its surface.
    if (ContainsPoint(worldPoint)) return worldPoint;
    const Transform* t = GetTransform();
    Vector3 best = worldPoint;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < _indices.size(); i += 3) {
        auto corner = [&](size_t k) {
            return t->TransformPoint(_vertices[static_cast<size_t>(_indices[i + k])] + Center());
        };
        Vector3 q = ClosestOnTriangle(worldPoint, corner(0), corner(1), corner(2));
        float d = (q - worldPoint).SqrMagnitude();
        // Squared distances order the same way as real ones, and on a tie the earlier triangle
        // stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

}  // namespace nimbrel
