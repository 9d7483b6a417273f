/*
 * Forwards static physics calls to the current engine's world, looked up once and kept until
 * another engine becomes current or that world is destroyed.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace nimbrel {
namespace {
// The engine's world, remembered: queries run several times per step and the system lookup is a hash.
Engine* g_engine = nullptr;
PhysicsWorld* g_world = nullptr;
}  // namespace

PhysicsWorld& Physics::World() {
    Engine& engine = Engine::Current();
    if (&engine != g_engine || !g_world) {
        g_world = &engine.GetSystem<PhysicsWorld>();
        g_engine = &engine;
    }
    return *g_world;
}

// Runs from the world's destructor. Without it, a new engine at the old one's address would match
// the cache and get a dangling world.
void Physics::Forget(const PhysicsWorld* world) {
    if (g_world == world) {
        g_world = nullptr;
        g_engine = nullptr;
    }
}

Vector3 Physics::Gravity() {
    return World().Gravity();
}
void Physics::SetGravity(Vector3 gravity) {
    World().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().IgnoreLayerCollision(layerA, layerB, ignore);
}
// Layers outside 0..31 never collide, so asking about layer 40 returns true.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return World().GetIgnoreLayerCollision(layerA, layerB);
}

// The direction is normalized, so (0, 0, 5) with maxDistance 10 reaches at most 10 units, not 50.
// When this returns false, `hit` is left unwritten.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return World().Raycast(origin, direction, ignored, maxDistance, layerMask);
}

bool Physics::CheckBounds(Vector3 min, Vector3 max, int layerMask) {
    return World().AnyBoundsOverlap(min, max, layerMask);
}

}  // namespace nimbrel
