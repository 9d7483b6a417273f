#include "engine/physics/RayQuery.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace nimbrel {
namespace {

enum class BoxEntry : uint8_t { NONE, ENTERS, STARTS_INSIDE };
// Where the ray enters the box (slab test in the box's frame): distance from the origin and outward normal of
// the face entered, in world space. NONE when the ray misses it within its length, which leaves Bullet's
// answer for a ray that only grazes an edge.
BoxEntry ExactBoxEntry(const btBoxShape& box, const btTransform& pose, Vector3 origin, Vector3 direction,
                       float length, float& entry, btVector3& faceNormal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = pose.getBasis();
    // Into the box's frame: transposed basis times the offset.
    const btVector3 start = (ToBullet(origin) - pose.getOrigin()) * basis;
    const btVector3 along = ToBullet(direction) * basis;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar s = start[axis], d = along[axis], h = half[axis];
        if (std::fabs(d) < SIMD_EPSILON) {
            if (s < -h || s > h) return BoxEntry::NONE;
            continue;
        }
        btScalar first = (-h - s) / d, second = (h - s) / d;
        if (first > second) std::swap(first, second);
        if (first > enter) {
            enter = first;
            enterAxis = axis;
        }
        leave = std::min(leave, second);
        if (enter > leave) return BoxEntry::NONE;
    }
    if (enter < 0) return leave >= 0 ? BoxEntry::STARTS_INSIDE : BoxEntry::NONE;
    if (enterAxis < 0 || enter > length) return BoxEntry::NONE;
    btVector3 local(0, 0, 0);
    local[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
    entry = enter;
    faceNormal = basis * local;
    return BoxEntry::ENTERS;
}

constexpr float START_ON_SURFACE = 1e-4f;

bool AdmitsCollider(const Collider* collider, uint32_t mask) {
    return !collider->IsTrigger() && ((mask >> collider->Layer()) & 1u);
}

// Whether a query on `mask` could hit anything of the object: a lone collider, or some part of a body.
bool MayHit(const btCollisionObject* object, uint32_t mask) {
    if (object->getUserIndex() == OWNER_COLLIDER)
        return AdmitsCollider(static_cast<const Collider*>(object->getUserPointer()), mask);
    if (object->getUserIndex() == OWNER_BODY)
        return (static_cast<const Rigidbody*>(object->getUserPointer())->PartLayers() & mask) != 0;
    return false;
}

struct BoundsCallback : btBroadphaseAabbCallback {
    explicit BoundsCallback(uint32_t layers) : mask(layers) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!found) found = MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
        return !found;
    }
    uint32_t mask;
    bool found = false;
};

// Nearest solid hit on the query's layers, whatever the collision matrix says.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(Vector3 from, Vector3 unit, float rayLength, uint32_t layers)
        : origin(from), direction(unit), length(rayLength), mask(layers) {
        // Bullet's default ray cast drifts by centimetres on long rays; the GJK cast lands on the surface.
        m_flags = GJK_CAST;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* self = const_cast<RayCallback*>(this);
        // Bullet casts against this object next. Boxes are solved exactly afterwards, so Bullet's cheaper
        // cast is enough to find them; the rest need the GJK cast.
        const bool box = object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        self->m_flags = box ? 0u : GJK_CAST;
        if (object->getUserIndex() == OWNER_COLLIDER) {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            if (!Admits(collider)) return false;
            // A lone box has an exact answer: solve it here and spare Bullet's iterative cast.
            if (box) {
                self->SolveLoneBox(object, collider);
                return false;
            }
            return true;
        }
        return MayHit(object, mask);
    }

    bool Admits(const Collider* collider) const { return AdmitsCollider(collider, mask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = ColliderAt(result.m_collisionObject, part);
        if (!collider || !Admits(collider)) return m_closestHitFraction;
        btScalar fraction = result.m_hitFraction;
        btVector3 hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                                 : result.m_collisionObject->getWorldTransform().getBasis() *
                                                       result.m_hitNormalLocal;
        // Bullet's cast against a box converges only to within centimetres (and degrees on small boxes);
        // boxes have an exact answer, so Bullet's hit only tells us which box to solve.
        const btCollisionShape* shape = collider->BulletShape();
        if (shape && shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(shape);
            const btTransform pose = ShapePose(result.m_collisionObject, part);
            float entry = 0;
            btVector3 boxNormal;
            const BoxEntry found = ExactBoxEntry(*box, pose, origin, direction, length, entry, boxNormal);
            if (found == BoxEntry::STARTS_INSIDE) return m_closestHitFraction;
            if (found == BoxEntry::ENTERS) {
                fraction = entry / length;
                hitNormal = boxNormal;
            }
        }
        if (fraction >= m_closestHitFraction) return m_closestHitFraction;
        // Bullet never reports a solid the ray starts inside; one it starts on shows up at the very start.
        if (fraction * length <= START_ON_SURFACE && collider->ContainsPoint(origin))
            return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = result.m_collisionObject;
        hit = collider;
        normal = hitNormal;
        return fraction;
    }

    void SolveLoneBox(const btCollisionObject* object, Collider* collider) {
        const auto* shape = static_cast<const btBoxShape*>(object->getCollisionShape());
        float entry = 0;
        btVector3 boxNormal;
        if (ExactBoxEntry(*shape, object->getWorldTransform(), origin, direction, length, entry, boxNormal) !=
            BoxEntry::ENTERS)
            return;
        const btScalar fraction = entry / length;
        if (fraction >= m_closestHitFraction) return;
        // Starting on the surface counts as starting inside, as for every other solid.
        if (entry <= START_ON_SURFACE && collider->ContainsPoint(origin)) return;
        m_closestHitFraction = fraction;
        m_collisionObject = object;
        hit = collider;
        normal = boxNormal;
    }

    // World pose of the shape that was hit: the object's own, or the compound part's within its body.
    static btTransform ShapePose(const btCollisionObject* object, int part) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape->isCompound()) return object->getWorldTransform();
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (part < 0 || part >= compound->getNumChildShapes()) return object->getWorldTransform();
        return object->getWorldTransform() * compound->getChildTransform(part);
    }

    static constexpr unsigned GJK_CAST = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    Vector3 origin;
    Vector3 direction;
    float length;
    uint32_t mask;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

}  // namespace

bool RayQuery::Cast(const btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                    int layerMask, RaycastHit& hit) {
    const Vector3 unit = direction.Normalized();
    if (!(maxDistance > 0) || unit == Vector3::Zero()) return false;
    const float length = std::min(maxDistance, MAX_LENGTH);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    RayCallback ray(origin, unit, length, static_cast<uint32_t>(layerMask));
    world.rayTest(from, to, ray);
    if (!ray.hit) return false;
    Fill(origin, unit, ray.m_closestHitFraction * length, ray.normal, ray.hit, hit);
    return true;
}

bool RayQuery::AnyBoundsOverlap(btBroadphaseInterface& broadphase, Vector3 min, Vector3 max, int layerMask) {
    BoundsCallback bounds(static_cast<uint32_t>(layerMask));
    broadphase.aabbTest(ToBullet(min), ToBullet(max), bounds);
    return bounds.found;
}

bool RayQuery::CastShape(const Collider& collider, const btTransform& pose, Vector3 origin, Vector3 direction,
                         float maxDistance, RaycastHit& hit) {
    const btCollisionShape* shape = collider.BulletShape();
    const Vector3 unit = direction.Normalized();
    if (!shape || collider.IsTrigger() || !(maxDistance > 0) || unit == Vector3::Zero()) return false;
    const float length = std::min(maxDistance, MAX_LENGTH);
    float distance = 0;
    btVector3 normal;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(shape);
        if (ExactBoxEntry(*box, pose, origin, unit, length, distance, normal) != BoxEntry::ENTERS)
            return false;
    } else {
        const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btCollisionShape*>(shape));
        probe.setWorldTransform(pose);
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        ray.m_flags = RayCallback::GJK_CAST;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), &probe, shape, pose,
                                        ray);
        if (!ray.hasHit()) return false;
        distance = ray.m_closestHitFraction * length;
        normal = ray.m_hitNormalWorld;
    }
    if (distance <= START_ON_SURFACE && collider.ContainsPoint(origin)) return false;
    Fill(origin, unit, distance, normal, const_cast<Collider*>(&collider), hit);
    return true;
}

void RayQuery::Fill(Vector3 origin, Vector3 unit, float distance, const btVector3& normal, Collider* collider,
                    RaycastHit& hit) {
    hit.Distance = distance;
    hit.Point = origin + unit * distance;
    const Vector3 n = FromBullet(normal).Normalized();
    hit.Normal = Vector3::Dot(n, unit) > 0 ? -n : n;
    hit.HitCollider = collider;
}

}  // namespace nimbrel
