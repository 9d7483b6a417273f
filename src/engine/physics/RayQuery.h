#pragma once
// Ray casts into a Bullet world with the engine's rules: the query's layer mask alone decides what can be hit
// (not the collision matrix), triggers are never hit, a solid the ray starts inside is passed through, and
// boxes are hit exactly where Bullet's iterative cast would land centimetres off.
#include "engine/physics/Collision.h"

class btBroadphaseInterface;
class btCollisionWorld;
class btTransform;
class btVector3;

namespace nimbrel {

class RayQuery {
public:
    // Rays longer than this are cut to it (float precision).
    static constexpr float MAX_LENGTH = 100000.0f;

    static bool Cast(const btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                     int layerMask, RaycastHit& hit);
    // Whether any solid the query could hit with `layerMask` has bounds reaching into the box: false means
    // every ray within the box misses.
    static bool AnyBoundsOverlap(btBroadphaseInterface& broadphase, Vector3 min, Vector3 max, int layerMask);
    // One collider's shape at `pose`, by the same rules, its layer aside.
    static bool CastShape(const Collider& collider, const btTransform& pose, Vector3 origin,
                          Vector3 direction, float maxDistance, RaycastHit& hit);

private:
    static void Fill(Vector3 origin, Vector3 unit, float distance, const btVector3& normal,
                     Collider* collider, RaycastHit& hit);
};

}  // namespace nimbrel
