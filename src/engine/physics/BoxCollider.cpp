/*
 * Builds a Bullet box from the size times the world scale, and answers point queries from the same
 * dimensions without asking Bullet. The queries turn the world point into a frame centred on the
 * box and aligned with it, where each axis can be tested or clamped alone.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/scene/Transform.h"

namespace nimbrel {
namespace {
// Thinner boxes than this are thickened so Bullet's margin arithmetic stays positive.
constexpr float MIN_HALF_EXTENT = 1e-4f;
// Bullet rounds box edges by the margin; keep it well inside thin boxes such as the drone's lift plate.
constexpr float MAX_MARGIN = 0.04f;
constexpr float MARGIN_SHARE = 0.2f;
}  // namespace

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

Vector3 BoxCollider::HalfExtents() const {
    return Vector3::Scale(WorldScale(), _size) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    Vector3 half = Vector3::Scale(scale, _size) * 0.5f;
    half = {std::max(std::fabs(half.x), MIN_HALF_EXTENT), std::max(std::fabs(half.y), MIN_HALF_EXTENT),
            std::max(std::fabs(half.z), MIN_HALF_EXTENT)};
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // The thinnest side decides the margin: half extents of (1, 0.05, 1) give 0.01, while a unit
    // cube's share of 0.1 is capped at 0.04.
    box->setMargin(std::min(MAX_MARGIN, MARGIN_SHARE * std::min({half.x, half.y, half.z})));
    return box;
}

bool BoxCollider::ContainsPoint(Vector3 worldPoint) const {
    Vector3 local = Quaternion::Inverse(ShapeRotation()) * (worldPoint - ShapePosition());
    Vector3 half = HalfExtents();
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
}

Vector3 BoxCollider::ClosestPoint(Vector3 worldPoint) const {
    const Quaternion rotation = ShapeRotation();
    const Vector3 centre = ShapePosition();
    // Only position and rotation are undone; the scale is already in the half extents, so the
    // clamped point needs no scaling on the way back.
    Vector3 local = Quaternion::Inverse(rotation) * (worldPoint - centre);
    Vector3 half = HalfExtents();
    local = {std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
             std::clamp(local.z, -half.z, half.z)};
    return centre + rotation * local;
}

}  // namespace nimbrel
