/*
 * Puts a collider into the Bullet world and takes it out again. _wantsWorld holds the wish to be
 * there, while _mode records the role actually taken: scenery, solid part of a body, or a body's
 * trigger. The collider owns its shape and object, and the world and body work with them, so it
 * must be withdrawn before either is freed. Changes of dimensions go through Rebuild, which leaves
 * and joins again.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

Collider::Collider() = default;

Collider::~Collider() {
    LeaveWorld();
}

void Collider::OnEnable() {
    _wantsWorld = true;
    JoinWorld();
}

void Collider::OnDisable() {
    _wantsWorld = false;
    LeaveWorld();
}

void Collider::JoinWorld() {
    if (_wantsWorld && _mode == Mode::NONE && Engine::HasCurrent())
        JoinWorld(Engine::Current().GetSystem<PhysicsWorld>());
}

std::unique_ptr<btCollisionObject> Collider::MakeObject(int flags) const {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(_shape.get());
    // The flag keeps overlaps detectable while the solver applies no push.
    object->setCollisionFlags(flags | (_isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setFriction(PhysicsWorld::DEFAULT_FRICTION);
    object->setRestitution(PhysicsWorld::DEFAULT_RESTITUTION);
    object->setUserIndex(OWNER_COLLIDER);
    object->setUserPointer(const_cast<Collider*>(this));
    object->setWorldTransform(ToBullet(ShapePosition(), ShapeRotation()));
    return object;
}

void Collider::JoinWorld(PhysicsWorld& world) {
    if (!_wantsWorld || _mode != Mode::NONE) return;
    Rigidbody* body = FindBody();
    if (body && StaticOnly()) {
        Log::Warning(Str("MeshCollider :: '", GetGameObject()->Name(),
                         "' is static scenery only and is left out of the rigid body"));
        return;
    }
    _shapeScale = WorldScale();
    _shape = CreateShape(_shapeScale);
    // The mode is still NONE here, so a collider without a shape counts as outside the world and a
    // later join may try again.
    if (!_shape) return;
    _shape->setUserPointer(this);
    _world = &world;
    if (!body) {
        _object = MakeObject(btCollisionObject::CF_STATIC_OBJECT);
        _mode = Mode::STATIC;
        world.AddStatic(*this);
        return;
    }
    if (_isTrigger) {
        // Collision flags belong to a whole Bullet object, so a trigger cannot be a part of the
        // solid compound and gets its own object.
        _object = MakeObject(btCollisionObject::CF_KINEMATIC_OBJECT);
        _object->setActivationState(DISABLE_DEACTIVATION);
        _mode = Mode::BODY_TRIGGER;
    } else {
        _mode = Mode::PART;
    }
    _body = body;
    body->AddCollider(*this);
}

void Collider::LeaveWorld() {
    if (_mode == Mode::NONE) return;
    // Contacts and registrations go first, while the shape and object still exist; the resets
    // below free them.
    _world->ForgetContacts(this);
    // Copied because _body is cleared before the final UpdateParts call.
    Rigidbody* body = _body;
    if (_mode == Mode::STATIC)
        _world->RemoveStatic(*this);
    else
        body->RemoveCollider(*this);
    _mode = Mode::NONE;
    _body = nullptr;
    _object.reset();
    _shape.reset();
    if (body && body->InWorld()) body->UpdateParts();
}

// A collider outside the world is left alone; its new settings are read when it next joins.
void Collider::Rebuild() {
    if (_mode == Mode::NONE) return;
    PhysicsWorld& world = *_world;
    LeaveWorld();
    JoinWorld(world);
}

void Collider::ShapeChanged() {
    Rebuild();
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

int Collider::Layer() const {
    return GetGameObject()->Layer();
}

// The search starts at the collider's own object and skips bodies that are not in the world, so a
// collider may attach to a body further up.
Rigidbody* Collider::FindBody() const {
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject()->GetComponent<Rigidbody>();
        if (body && body->InWorld()) return body;
    }
    return nullptr;
}

Vector3 Collider::ShapePosition() const {
    return GetTransform()->TransformPoint(_center);
}

Quaternion Collider::ShapeRotation() const {
    return GetTransform()->Rotation();
}

Vector3 Collider::WorldScale() const {
    Vector3 s = GetTransform()->LossyScale();
    // A mirrored scale of (-2, 1, 1) gives (2, 1, 1), so shapes get no negative dimensions.
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    btTransform pose;
    switch (_mode) {
        case Mode::NONE:
            return false;
        case Mode::PART:
            // A solid part has no Bullet object of its own, so its pose comes from the body.
            if (!_body->PartPose(*this, pose)) return false;
            break;
        case Mode::STATIC:
        case Mode::BODY_TRIGGER:
            pose = _object->getWorldTransform();
            break;
    }
    return RayQuery::CastShape(*this, pose, origin, direction, maxDistance, hit);
}

Rigidbody* RaycastHit::HitRigidbody() const {
    return HitCollider ? HitCollider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::HitTransform() const {
    return HitCollider ? HitCollider->GetTransform() : nullptr;
}

}  // namespace nimbrel
