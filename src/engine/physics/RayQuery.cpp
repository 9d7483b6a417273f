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
        if (object->getUserIndex() == OWNER_BODY)
            return (static_cast<const Rigidbody*>(object->getUserPointer())->PartLayers() & mask) != 0;
        return false;
    }

    bool Admits(const Collider* collider) const {
        return !collider->IsTrigger() && ((mask >> collider->Layer()) & 1u);
    }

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
            const BoxEntry found = ExactBoxEntry(*box, pose, entry, boxNormal);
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
        if (ExactBoxEntry(*shape, object->getWorldTransform(), entry, boxNormal) != BoxEntry::ENTERS) return;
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

    enum class BoxEntry : uint8_t { NONE, ENTERS, STARTS_INSIDE };
    // Where the ray enters the box (slab test in the box's frame): distance from the origin and outward
    // normal of the face entered, in world space. NONE when the ray misses it within its length, which
    // leaves Bullet's answer for a ray that only grazes an edge.
    BoxEntry ExactBoxEntry(const btBoxShape& box, const btTransform& pose, float& entry,
                           btVector3& faceNormal) const {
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

    static constexpr float START_ON_SURFACE = 1e-4f;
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
    hit.Distance = ray.m_closestHitFraction * length;
    hit.Point = origin + unit * hit.Distance;
    Vector3 normal = FromBullet(ray.normal).Normalized();
    hit.Normal = Vector3::Dot(normal, unit) > 0 ? -normal : normal;
    hit.HitCollider = ray.hit;
    return true;
}

}  // namespace nimbrel
