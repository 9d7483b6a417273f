#pragma once
// The engine's physics system: one Bullet world per engine, stepped once per fixed step after every
// FixedUpdate. After each step it writes the bodies' poses back to their transforms and then tells the
// colliders' components about trigger and collision enter, stay and exit.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RayQuery.h"
#include "engine/scene/Engine.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace nimbrel {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    // Contacts closer than this count as touching for collision reports.
    static constexpr float CONTACT_OFFSET = ContactTracker::CONTACT_OFFSET;
    static constexpr float DEFAULT_FRICTION = 0.6f;
    static constexpr float DEFAULT_RESTITUTION = 0.0f;
    // Rays longer than this are cut to it (float precision).
    static constexpr float MAX_RAY_LENGTH = RayQuery::MAX_LENGTH;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;
    // Layers that collide with `layer`, one bit each.
    uint32_t CollisionMaskOf(int layer) const { return _collides[static_cast<size_t>(layer & 31)]; }

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask);
    bool AnyBoundsOverlap(Vector3 min, Vector3 max, int layerMask) const;

    // The Bullet world, for engine code and measurements.
    btDiscreteDynamicsWorld& Bullet();
    int StaticColliderCount() const;
    int BodyCount() const;

    // Membership, kept up to date by colliders and bodies as they join and leave.
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Drops every cached pair of the object, so the next step starts its contacts afresh.
    void ForgetPairs(btCollisionObject* object);
    void ForgetContacts(const Collider* collider);

    struct Impl;

private:
    void ForgetAllPairs();

    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, -9.81f, 0};
    std::array<uint32_t, 32> _collides;
};

}  // namespace nimbrel
