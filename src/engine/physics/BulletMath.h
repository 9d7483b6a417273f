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

}  // namespace nimbrel
