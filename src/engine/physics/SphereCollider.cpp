/*
 * Sizes the sphere for Bullet's shape and for the point queries by one rule: absolute radius times
 * the largest scale axis, with a floor. Keep both formulas the same, or queries and simulation
 * disagree.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/scene/Transform.h"

namespace nimbrel {
namespace {
// Keeps a zero radius from giving a sphere of no size.
constexpr float MIN_RADIUS = 1e-4f;
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const {
    Vector3 s = WorldScale();
    // A radius of -0.5 at scale (1, 3, 2) gives 1.5.
    return std::max(std::fabs(_radius) * std::max({s.x, s.y, s.z}), MIN_RADIUS);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(
        std::max(std::fabs(_radius) * std::max({scale.x, scale.y, scale.z}), MIN_RADIUS));
}

bool SphereCollider::ContainsPoint(Vector3 worldPoint) const {
    float r = WorldRadius();
    return (worldPoint - ShapePosition()).SqrMagnitude() <= r * r;
}

Vector3 SphereCollider::ClosestPoint(Vector3 worldPoint) const {
    Vector3 centre = ShapePosition();
    Vector3 offset = worldPoint - centre;
    float r = WorldRadius();
    // Leaving early here means the offset normalised below is longer than r, so never zero.
    if (offset.SqrMagnitude() <= r * r) return worldPoint;
    return centre + offset.Normalized() * r;
}

}  // namespace nimbrel
