#pragma once
// Scene-wide physics settings and queries of the current engine's physics world.
#include "engine/physics/Collision.h"

namespace nimbrel {

class PhysicsWorld;

class Physics {
public:
    // Every layer but "Ignore Raycast" (2).
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << 2);
    static constexpr int ALL_LAYERS = -1;

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    // Governs contacts and trigger reports alike; queries ignore it.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // The first solid collider on a layer of `layerMask` along the ray. The direction need not be unit
    // length. Triggers are not hit, and a collider the ray starts inside is passed through.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        int layerMask = DEFAULT_RAYCAST_LAYERS);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                        int layerMask = DEFAULT_RAYCAST_LAYERS);
    // Whether any solid collider on a layer of `layerMask` has bounds reaching into the axis-aligned box.
    // Only bounds are compared, so true means perhaps; false means every ray inside the box misses.
    static bool CheckBounds(Vector3 min, Vector3 max, int layerMask = DEFAULT_RAYCAST_LAYERS);

private:
    friend class PhysicsWorld;
    static PhysicsWorld& World();
    static void Forget(const PhysicsWorld* world);
};

}  // namespace nimbrel
