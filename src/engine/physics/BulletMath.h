#pragma once
// Conversions between engine and Bullet math. Both use the same quaternion algebra and cross product, so the
// left-handed world needs no conversion: only the renderer cares about handedness.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"

namespace nimbrel {

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Which engine object a Bullet collision object belongs to (its user index).
enum BulletOwner : int { OWNER_NONE = 0, OWNER_COLLIDER = 1, OWNER_BODY = 2 };

class Collider;

// The collider behind a Bullet object, or the part of a body's compound at `index`. Every shape we build
// carries its collider as user pointer.
inline Collider* ColliderAt(const btCollisionObject* object, int index) {
    switch (object->getUserIndex()) {
        case OWNER_COLLIDER:
            return static_cast<Collider*>(object->getUserPointer());
        case OWNER_BODY: {
            const btCollisionShape* shape = object->getCollisionShape();
            if (!shape->isCompound()) return static_cast<Collider*>(shape->getUserPointer());  // a lone part
            auto* compound = static_cast<const btCompoundShape*>(shape);
            if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
            return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
        }
        default:
            return nullptr;
    }
}

}  // namespace nimbrel
