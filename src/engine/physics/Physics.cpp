#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace nimbrel {
namespace {
PhysicsWorld& PhysicsSystem() {
    return Engine::Current().GetSystem<PhysicsWorld>();
}
}  // namespace

Vector3 Physics::Gravity() {
    return PhysicsSystem().Gravity();
}
void Physics::SetGravity(Vector3 gravity) {
    PhysicsSystem().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsSystem().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsSystem().GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return PhysicsSystem().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return PhysicsSystem().Raycast(origin, direction, ignored, maxDistance, layerMask);
}

}  // namespace nimbrel
