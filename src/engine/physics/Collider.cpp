#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

Collider::Collider() = default;

Collider::~Collider() {
    if (_mode != Mode::NONE && _world) _world->DetachCollider(this);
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
    if (!_wantsWorld || _mode != Mode::NONE || !Engine::HasCurrent()) return;
    Engine::Current().GetSystem<PhysicsWorld>().AttachCollider(this);
}

void Collider::LeaveWorld() {
    if (_mode != Mode::NONE) _world->DetachCollider(this);
}

void Collider::ShapeChanged() {
    if (_mode == Mode::NONE) return;
    LeaveWorld();
    JoinWorld();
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
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

Rigidbody* RaycastHit::HitRigidbody() const {
    return HitCollider ? HitCollider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::HitTransform() const {
    return HitCollider ? HitCollider->GetTransform() : nullptr;
}

}  // namespace nimbrel
