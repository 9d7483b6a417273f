/*
 * Treats a capsule as a segment with a radius. Dimensions scales both for the Bullet shape and for
 * the point queries, so the two agree; WorldSegment places the segment in the world, and the
 * queries measure from its nearest point.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {
constexpr float MIN_RADIUS = 1e-4f;

// Radius and straight length of the capsule under `scale`.
void Dimensions(Vector3 scale, float radius, float height, int axis, float& r, float& straight) {
    float along = scale[axis];
    // The larger cross scale widens the radius. With axis 1, scale (2, 3, 1), radius 0.5 and
    // height 2, r is 1 and straight is 6 - 2 = 4; a height shorter than the two caps gives 0, a
    // sphere.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    r = std::max(std::fabs(radius) * across, MIN_RADIUS);
    straight = std::max(std::fabs(height) * along - 2 * r, 0.0f);
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float length2 = ab.SqrMagnitude();
    // Both ends coincide when the straight part is 0, and the division below would be by zero.
    if (length2 <= 0) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f);
    return a + ab * t;
}
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis later indexes vector components, so a value out of range is refused and the old
    // direction stays.
    if (axis < 0 || axis > 2) {
        Log::Error(Str("CapsuleCollider :: SetDirection :: axis ", axis, " must be 0, 1 or 2"));
        return;
    }
    _direction = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    float r = 0, straight = 0;
    Dimensions(scale, _radius, _height, _direction, r, straight);
    switch (_direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        default:
            return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& radius) const {
    float straight = 0;
    Dimensions(WorldScale(), _radius, _height, _direction, radius, straight);
    Vector3 axis;
    axis[_direction] = straight * 0.5f;
    Quaternion rotation = ShapeRotation();
    Vector3 centre = ShapePosition();
    a = centre + rotation * axis;
    b = centre - rotation * axis;
}

bool CapsuleCollider::ContainsPoint(Vector3 worldPoint) const {
    Vector3 a, b;
    float r = 0;
    WorldSegment(a, b, r);
    return (worldPoint - ClosestOnSegment(a, b, worldPoint)).SqrMagnitude() <= r * r;
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 worldPoint) const {
    Vector3 a, b;
    float r = 0;
    WorldSegment(a, b, r);
    Vector3 onAxis = ClosestOnSegment(a, b, worldPoint);
    Vector3 offset = worldPoint - onAxis;
    // Past this test the offset is longer than r, which is at least MIN_RADIUS, so it has a
    // direction to normalize.
    if (offset.SqrMagnitude() <= r * r) return worldPoint;
    return onAxis + offset.Normalized() * r;
}

}  // namespace nimbrel
