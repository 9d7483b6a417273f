#pragma once
// Ray casts into a Bullet world with the engine's rules: the query's layer mask alone decides what can be hit
// (not the collision matrix), triggers are never hit, a solid the ray starts inside is passed through, and
// boxes are hit exactly where Bullet's iterative cast would land centimetres off.
#include "engine/physics/Collision.h"

class btCollisionWorld;

namespace nimbrel {

class RayQuery {
public:
    // Rays longer than this are cut to it (float precision).
    static constexpr float MAX_LENGTH = 100000.0f;

    static bool Cast(const btCollisionWorld& world, Vector3 origin, Vector3 direction, float maxDistance,
                     int layerMask, RaycastHit& hit);
};

}  // namespace nimbrel
