/*
 * Keeps one Bullet rigid body in step with an object's transform. Solid colliders become children
 * of a compound shape, while triggers are separate Bullet objects posed after the body. Code that
 * changes the transform is noticed through a version number and pulled into Bullet before a pose
 * is read or a step begins. BeforeStep then releases the stored impulses, BeforeIntegrate applies
 * damping, locks and the spin limit, and AfterStep writes the simulated pose back. Bullet's pose
 * is that of the centre of mass, so each conversion to or from the object's origin goes through
 * _centerOfMass.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// Floor for each principal moment. Bullet reads a zero moment as an axis that cannot turn, so a
// box without thickness would lose a rotation without it.
constexpr float MIN_MOMENT = 1e-9f;
// The swept sphere of continuous detection, as a share of the body's smallest extent.
constexpr float SWEPT_SPHERE_SHARE = 0.25f;
constexpr float MIN_SWEPT_SPHERE = 0.005f;
// Metres and degrees within which a lone part counts as sitting on the centre of mass.
constexpr float LONE_PART_TOLERANCE = 1e-5f;

// One inactive object on the way to the root is enough for false. LeaveWorld asks this before it
// puts a collider back into the world.
bool ReallyActive(const GameObject* go) {
    for (const Transform* t = go->GetTransform(); t; t = t->Parent())
        if (!t->GetGameObject()->ActiveInHierarchy()) return false;
    return true;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::Rigidbody() {
    // The body holds only a raw pointer to the compound, so the compound is made first. It is also
    // declared before _body in the class, which makes the body go first on destruction.
    _compound = std::make_unique<btCompoundShape>();
    // The null argument is the motion state: poses go in through SetBulletPose and come out in
    // AfterStep instead.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _compound.get(),
                                                  ToBullet(BoxInertia(_mass, _inertiaBox)));
    info.m_friction = PhysicsWorld::DEFAULT_FRICTION;
    info.m_restitution = PhysicsWorld::DEFAULT_RESTITUTION;
    info.m_linearDamping = 0;  // damping is ours, applied as v / (1 + c dt)
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = 0;
    info.m_angularSleepingThreshold = 0;
    _body = std::make_unique<btRigidBody>(info);
    // World gravity is set per body; no gyroscopic term, so a free body keeps its world angular velocity.
    _body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    _body->setActivationState(DISABLE_DEACTIVATION);
    // Index and pointer lead from the bare Bullet object back to this Rigidbody.
    _body->setUserIndex(OWNER_BODY);
    _body->setUserPointer(this);
}

Rigidbody::~Rigidbody() {
    if (_world) LeaveWorld();
}

// Each moment is m/12 times the sum of the squares of the other two sides. With mass 12 and size
// (1, 2, 3), k is 1 and the result is (13, 10, 5).
Vector3 Rigidbody::BoxInertia(float mass, Vector3 size) {
    const float k = mass / 12.0f;
    const float x2 = size.x * size.x, y2 = size.y * size.y, z2 = size.z * size.z;
    return {std::max(k * (y2 + z2), MIN_MOMENT), std::max(k * (x2 + z2), MIN_MOMENT),
            std::max(k * (x2 + y2), MIN_MOMENT)};
}

void Rigidbody::OnEnable() {
    if (!_world && Engine::HasCurrent()) JoinWorld(Engine::Current().GetSystem<PhysicsWorld>());
}

void Rigidbody::OnDisable() {
    if (_world) LeaveWorld();
}

// --- membership -------------------------------------------------------------------------------------------

void Rigidbody::JoinWorld(PhysicsWorld& world) {
    // Set before anything else, because UpdateGravity gives zero gravity while _world is null.
    _world = &world;
    Transform* transform = GetTransform();
    SetBulletPose(transform->Position(), transform->Rotation());
    // Marks the transform as already seen, so the next PullTransform does not teleport the body to
    // the pose it was just given.
    _seenVersion = transform->Version();
    UpdateMassProperties();
    world.AddBody(*this);
    // Colliders below that belonged to scenery or to a body further up now belong to this one.
    std::vector<Collider*> colliders;
    // The search also returns colliders under nested bodies. FindBody tells them apart: only those
    // that resolve to this body are rebuilt, and a collider outside the world is left alone.
    GetGameObject()->GetComponentsInChildren(colliders);
    for (Collider* collider : colliders) {
        if (!collider->InWorld() || collider->AttachedRigidbody() == this) continue;
        if (collider->FindBody() == this) collider->Rebuild();
    }
    PartsChanged();
}

// The order matters. Colliders leave while _world is still set, because RemoveCollider uses it to
// take triggers out of Bullet. _world is null before they join again, so InWorld() already answers
// false for this body.
void Rigidbody::LeaveWorld() {
    PhysicsWorld& world = *_world;
    // A copy, because RemoveCollider erases from _parts and _triggers and the last loop still
    // needs the full list.
    const std::vector<Collider*> members = MemberColliders();
    for (Collider* collider : members) collider->LeaveWorld();
    world.RemoveBody(*this);
    _world = nullptr;
    // What stays active moves to scenery or to a body further up.
    for (Collider* collider : members)
        if (collider->WantsWorld() && ReallyActive(collider->GetGameObject())) collider->JoinWorld(world);
}

// The offset is taken in the body's centre-of-mass frame. With the centre of mass at (0, 1, 0), no
// rotation and a shape at (0, 3, 0), the stored offset is (0, 2, 0).
void Rigidbody::AddCollider(Collider& collider) {
    // A pending move of the transform must reach Bullet first, or the offset would be measured
    // from the body's old pose.
    PullTransform();
    const btTransform local =
        _body->getWorldTransform().inverse() * ToBullet(collider.ShapePosition(), collider.ShapeRotation());
    const Member member{&collider, FromBullet(local.getOrigin()), FromBullet(local.getRotation()),
                        MountStamp(collider)};
    // Triggers return early: they add nothing to the compound, and so nothing to its bounds, the
    // inertia box or the swept sphere.
    if (collider.IsTrigger()) {
        _world->Bullet().addCollisionObject(collider.BulletObject(), btBroadphaseProxy::AllFilter,
                                            btBroadphaseProxy::AllFilter);
        _triggers.push_back(member);
        return;
    }
    _compound->addChildShape(local, collider.BulletShape());
    _parts.push_back(member);
    PartsChanged();
}

// A collider that is in neither list is ignored. Bounds, inertia and swept sphere keep their old
// values until PartsChanged runs, which callers reach through UpdateParts.
void Rigidbody::RemoveCollider(Collider& collider) {
    auto same = [&collider](const Member& m) { return m.collider == &collider; };
    if (std::erase_if(_triggers, same) > 0) {
        _world->Bullet().removeCollisionObject(collider.BulletObject());
        return;
    }
    if (std::erase_if(_parts, same) == 0) return;
    // A lone part may be serving as the body's own shape. The compound takes over again so that
    // the body does not keep pointing at a shape that has left it.
    if (_body->getCollisionShape() == collider.BulletShape()) _body->setCollisionShape(_compound.get());
    _compound->removeChildShape(collider.BulletShape());
}

std::vector<Collider*> Rigidbody::MemberColliders() const {
    std::vector<Collider*> members;
    members.reserve(_parts.size() + _triggers.size());
    for (const Member& m : _parts) members.push_back(m.collider);
    for (const Member& m : _triggers) members.push_back(m.collider);
    return members;
}

// Layers 0 and 3 give binary 1001, which is 9. The shift needs layer numbers from 0 to 31.
uint32_t Rigidbody::PartLayers() const {
    uint32_t layers = 0;
    for (const Member& part : _parts) layers |= 1u << part.collider->Layer();
    return layers;
}

// --- properties -------------------------------------------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // infinity is caught by the second test. The old mass stays in force.
    if (!(kilograms > 0) || !std::isfinite(kilograms)) {
        Log::Error(Str("Rigidbody :: SetMass :: '", GetGameObject()->Name(), "' needs a positive mass, not ",
                       kilograms));
        return;
    }
    _mass = kilograms;
    UpdateMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    UpdateGravity();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    // Turning kinematic saves the current velocities, which Velocity and AngularVelocity report
    // from then on. Turning dynamic hands back the saved ones, including values assigned in the
    // meantime. Forces and impulses still waiting for the step are dropped in both directions.
    if (kinematic) {
        _kinematicVelocity = FromBullet(_body->getLinearVelocity());
        _kinematicAngularVelocity = FromBullet(_body->getAngularVelocity());
    }
    _isKinematic = kinematic;
    _body->clearForces();
    _pendingImpulse = _pendingAngularImpulse = _pendingVelocityChange = _pendingAngularVelocityChange = {};
    _hasPending = false;
    UpdateMassProperties();
    if (!kinematic) {
        _body->setLinearVelocity(ToBullet(_kinematicVelocity));
        _body->setAngularVelocity(ToBullet(_kinematicAngularVelocity));
    }
    if (_world) _world->ForgetPairs(_body.get());
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

// The object stays where it is and only the reference point moves. Position() subtracts
// _centerOfMass, so the pose has to be read before the field changes. Afterwards the part offsets
// are out of date, since they are relative to the centre of mass: moving it from the origin to (0,
// 1, 0) turns an offset of zero into (0, -1, 0).
void Rigidbody::SetCenterOfMass(Vector3 local) {
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    _centerOfMass = local;
    SetBulletPose(position, rotation);
    RefreshParts();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    PullTransform();
    return FromBullet(_body->getWorldTransform().getOrigin());
}

Vector3 Rigidbody::InertiaBoxSize() const {
    return _inertiaBox;
}

void Rigidbody::SetInertiaBoxSize(Vector3 size) {
    // From here on PartsChanged leaves the box alone, until ResetInertiaBoxSize clears the flag
    // and measures the parts again.
    _explicitInertiaBox = true;
    _inertiaBox = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    UpdateMassProperties();
}

void Rigidbody::ResetInertiaBoxSize() {
    _explicitInertiaBox = false;
    PartsChanged();
}

Vector3 Rigidbody::InertiaTensor() const {
    return BoxInertia(_mass, _inertiaBox);
}

void Rigidbody::SetConstraints(int flags) {
    // The mask drops bits that are not locks: 127 is stored as 126.
    _constraints = flags & RigidbodyConstraints::FREEZE_ALL;
    UpdateMassProperties();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _detection = mode;
    UpdateContinuousDetection();
}

// Rebuilds mass, inertia, locks and gravity from the fields, so a setter changes its field first
// and then calls this. It works outside a world too, where gravity comes out as zero.
void Rigidbody::UpdateMassProperties() {
    int flags = _body->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (_isKinematic) {
        _body->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        _body->setMassProps(_mass, ToBullet(InertiaTensor()));
        // Rotation locks are infinite moments about the body's own axes, so the solver honours them exactly.
        btVector3 inverse = _body->getInvInertiaDiagLocal();
        if (_constraints & RigidbodyConstraints::FREEZE_ROTATION_X) inverse.setX(0);
        if (_constraints & RigidbodyConstraints::FREEZE_ROTATION_Y) inverse.setY(0);
        if (_constraints & RigidbodyConstraints::FREEZE_ROTATION_Z) inverse.setZ(0);
        _body->setInvInertiaDiagLocal(inverse);
    }
    // setMassProps with zero mass marks the body static. Writing back the flags worked out above
    // removes that mark, leaving a kinematic body kinematic only.
    _body->setCollisionFlags(flags);
    _body->setLinearFactor(btVector3((_constraints & RigidbodyConstraints::FREEZE_POSITION_X) ? 0 : 1,
                                     (_constraints & RigidbodyConstraints::FREEZE_POSITION_Y) ? 0 : 1,
                                     (_constraints & RigidbodyConstraints::FREEZE_POSITION_Z) ? 0 : 1));
    // The setter for the inverse moments changes only the local values; the world tensor the
    // solver reads has to be refreshed from them.
    _body->updateInertiaTensor();
    // Comes after the mass, because Bullet stores gravity as a force worked out from the mass at
    // the time of the call.
    UpdateGravity();
}

void Rigidbody::UpdateGravity() {
    Vector3 g = (_useGravity && !_isKinematic && _world) ? _world->Gravity() : Vector3::Zero();
    _body->setGravity(ToBullet(g));
}

void Rigidbody::UpdateContinuousDetection() {
    // A motion threshold of zero switches continuous detection off in Bullet.
    if (_detection == CollisionDetectionMode::DISCRETE || _parts.empty()) {
        _body->setCcdMotionThreshold(0);
        _body->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 low, high;
    _compound->getAabb(btTransform::getIdentity(), low, high);
    btVector3 size = high - low;
    // Bounds of 1 by 2 by 0.4 give a radius of 0.1. A smallest side of 0.01 would give 0.0025 and
    // is raised to 0.005. The same number is the threshold, so the sweep starts once a step moves
    // the body further than the sphere's radius.
    float radius = std::max(MIN_SWEPT_SPHERE, SWEPT_SPHERE_SHARE * std::min({size.x(), size.y(), size.z()}));
    _body->setCcdSweptSphereRadius(radius);
    _body->setCcdMotionThreshold(radius);
}

// The parts were added, removed or moved. Cached pairs go when parts came or went: Bullet keeps per-shape
// state in them.
void Rigidbody::PartsChanged(bool forgetPairs) {
    _compound->recalculateLocalAabb();
    // A single part sitting on the centre of mass collides as itself: Bullet's compound path costs a tree
    // walk and a child algorithm per contact.
    btCollisionShape* shape = _compound.get();
    if (_parts.size() == 1) {
        const Member& part = _parts.front();
        if (part.localPosition.SqrMagnitude() < LONE_PART_TOLERANCE * LONE_PART_TOLERANCE &&
            Quaternion::Angle(part.localRotation, Quaternion::Identity()) < LONE_PART_TOLERANCE)
            shape = part.collider->BulletShape();
    }
    if (_body->getCollisionShape() != shape) {
        _body->setCollisionShape(shape);
        // Pairs cached for the old shape do not fit the new one, so they go even if the caller
        // asked to keep them. This happens when a lone part is moved off the centre of mass and
        // the compound takes over.
        forgetPairs = true;
    }
    // Recorded here so that BeforeStep reacts only to parts that change layer later, not to parts
    // that came or went.
    _layerSet = PartLayers();
    // The box takes the size of the parts' common bounds in the body's axes, not their distance
    // from the centre of mass. Without parts it is a unit box.
    if (!_explicitInertiaBox) {
        if (_parts.empty()) {
            _inertiaBox = Vector3::One();
        } else {
            btVector3 low, high;
            _compound->getAabb(btTransform::getIdentity(), low, high);
            _inertiaBox = FromBullet(high - low);
        }
    }
    UpdateMassProperties();
    UpdateContinuousDetection();
    if (_world && _body->getBroadphaseHandle()) {
        _world->Bullet().updateSingleAabb(_body.get());
        if (forgetPairs) _world->ForgetPairs(_body.get());
    }
}

// --- pose and velocity ------------------------------------------------------------------------------------

void Rigidbody::PullTransform() const {
    if (!_world) return;
    Transform* transform = GetTransform();
    if (transform->Version() == _seenVersion) return;
    SetBulletPose(transform->Position(), transform->Rotation());
    // Stored before the parts are refreshed: a rebuilt collider that comes back through
    // AddCollider calls PullTransform again, and must find the version up to date there.
    _seenVersion = transform->Version();
    // A moved body carries its parts along; a rescaled one needs them rebuilt.
    const_cast<Rigidbody*>(this)->RefreshParts();
}

void Rigidbody::SetBulletPose(Vector3 position, Quaternion rotation) const {
    btTransform pose = ToBullet(position + rotation * _centerOfMass, rotation);
    _body->setCenterOfMassTransform(pose);
    // For a kinematic body the call above leaves the previous pose here, and Bullet derives a
    // velocity from the difference. Overwriting it makes the move a plain teleport.
    _body->setInterpolationWorldTransform(pose);
    for (const Member& trigger : _triggers)
        trigger.collider->BulletObject()->setWorldTransform(
            pose * ToBullet(trigger.localPosition, trigger.localRotation));
    // JoinWorld sets the pose before the body is added, when _world is set but there is no broad
    // phase handle yet.
    if (_world && _body->getBroadphaseHandle()) _world->Bullet().updateSingleAabb(_body.get());
}

// Measures each member's offset again from its collider's current pose. Members that only moved
// are updated in place, while those that belong to another body or no longer fit their scale are
// rebuilt after the loop, since rebuilding may change the lists being walked.
void Rigidbody::RefreshParts() {
    if (!_world) return;
    const btTransform bodyPose = _body->getWorldTransform();
    const btTransform toBody = bodyPose.inverse();
    bool moved = false, rebuild = false;
    for (size_t i = 0; i < _parts.size() + _triggers.size(); ++i) {
        const bool isPart = i < _parts.size();
        Member& member = isPart ? _parts[i] : _triggers[i - _parts.size()];
        Collider* collider = member.collider;
        if (collider->FindBody() != this || !collider->ShapeFitsScale()) {
            rebuild = true;
            continue;
        }
        const btTransform local = toBody * ToBullet(collider->ShapePosition(), collider->ShapeRotation());
        const Vector3 position = FromBullet(local.getOrigin());
        const Quaternion rotation = FromBullet(local.getRotation());
        // Stored even when the offset turns out unchanged, otherwise BeforeStep would find the
        // stamp different and come here on every step.
        member.seenStamp = MountStamp(*collider);
        if (position == member.localPosition && rotation == member.localRotation) continue;
        member.localPosition = position;
        member.localRotation = rotation;
        if (!isPart) {
            collider->BulletObject()->setWorldTransform(bodyPose * local);
            continue;
        }
        // Children are found by shape, not by index: removing a child makes Bullet move its last
        // one into the gap, while _parts keeps its order.
        for (int child = 0; child < _compound->getNumChildShapes(); ++child)
            if (_compound->getChildShape(child) == collider->BulletShape())
                _compound->updateChildTransform(child, local);
        moved = true;
    }
    if (rebuild) {
        // Rescaled or re-parented elsewhere: build those colliders afresh (rare; this may allocate).
        for (Collider* collider : MemberColliders()) {
            if (collider->FindBody() == this && collider->ShapeFitsScale()) continue;
            collider->Rebuild();
        }
    } else if (moved) {
        // The same shapes are still in place, so Bullet's cached pairs can stay.
        PartsChanged(false);
    }
}

Vector3 Rigidbody::Position() const {
    if (!_world) return GetTransform()->Position();
    PullTransform();
    const btTransform& pose = _body->getWorldTransform();
    // Undoes SetBulletPose: a Bullet origin of (5, 1, 0) with no rotation and a centre of mass of
    // (0, 1, 0) gives (5, 0, 0).
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * _centerOfMass;
}

void Rigidbody::SetPosition(Vector3 position) {
    if (!_world) {
        GetTransform()->SetPosition(position);
        return;
    }
    // Rotation() first pulls in a pending move of the transform. Left pending, that move would
    // replace the new position at the next step. The transform itself changes only in AfterStep.
    SetBulletPose(position, Rotation());
}

Quaternion Rigidbody::Rotation() const {
    if (!_world) return GetTransform()->Rotation();
    PullTransform();
    return FromBullet(_body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(Quaternion rotation) {
    if (!_world) {
        GetTransform()->SetRotation(rotation);
        return;
    }
    SetBulletPose(Position(), rotation.Normalized());
}

Vector3 Rigidbody::Velocity() const {
    return _isKinematic ? _kinematicVelocity : FromBullet(_body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    // AcceptsForce is called only for its error message, which it logs once per body; the velocity
    // is left as it was.
    if (!Finite(velocity)) return (void)AcceptsForce(velocity);
    if (_isKinematic)
        _kinematicVelocity = velocity;
    else
        _body->setLinearVelocity(ToBullet(velocity));
}

Vector3 Rigidbody::AngularVelocity() const {
    return _isKinematic ? _kinematicAngularVelocity : FromBullet(_body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (!Finite(radiansPerSecond)) return (void)AcceptsForce(radiansPerSecond);
    if (_isKinematic)
        _kinematicAngularVelocity = radiansPerSecond;
    else
        _body->setAngularVelocity(ToBullet(radiansPerSecond));
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Velocity of the centre plus spin times arm: a spin of (0, 0, 2) and an arm of (3, 0, 0) add
    // (0, 6, 0).
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// --- forces -----------------------------------------------------------------------------------------------

bool Rigidbody::AcceptsForce(Vector3 value) {
    if (!Finite(value)) {
        if (!_warnedNonFinite)
            Log::Error(Str("Rigidbody :: '", GetGameObject()->Name(),
                           "' ignores a force or velocity that is not a number"));
        _warnedNonFinite = true;
        return false;
    }
    // Finite forces on a kinematic body, or on one outside a world, are dropped without a message.
    return _world && !_isKinematic;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!AcceptsForce(force)) return;
    switch (mode) {
        case ForceMode::FORCE:
            _body->applyCentralForce(ToBullet(force));
            break;
        case ForceMode::ACCELERATION:
            _body->applyCentralForce(ToBullet(force * _mass));
            break;
        case ForceMode::IMPULSE:
            // Velocity() does not show the effect until BeforeStep has applied the sum.
            _pendingImpulse += force;
            _hasPending = true;
            break;
        case ForceMode::VELOCITY_CHANGE:
            _pendingVelocityChange += force;
            _hasPending = true;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!AcceptsForce(force) || !Finite(worldPoint)) return;
    const Vector3 arm = worldPoint - WorldCenterOfMass();
    // Bullet's applyForce scales the force by the position locks before taking its moment, so a body held
    // in place would lose the torque of every off-centre force; position locks only hold the centre.
    auto apply = [&](Vector3 f) {
        _body->applyCentralForce(ToBullet(f));
        _body->applyTorque(ToBullet(Vector3::Cross(arm, f)));
    };
    switch (mode) {
        case ForceMode::FORCE:
            apply(force);
            break;
        case ForceMode::ACCELERATION:
            apply(force * _mass);
            break;
        case ForceMode::IMPULSE:
        case ForceMode::VELOCITY_CHANGE: {
            // A velocity change becomes an impulse so that it can have a moment as well. With mass
            // 2, a change of (3, 0, 0) and an arm of (0, 1, 0), the impulse is (6, 0, 0) and its
            // moment (0, 0, -6).
            Vector3 impulse = mode == ForceMode::IMPULSE ? force : force * _mass;
            _pendingImpulse += impulse;
            _pendingAngularImpulse += Vector3::Cross(arm, impulse);
            _hasPending = true;
            break;
        }
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!AcceptsForce(torque)) return;
    switch (mode) {
        case ForceMode::FORCE:
            _body->applyTorque(ToBullet(torque));
            break;
        case ForceMode::ACCELERATION: {
            // An angular acceleration whatever the inertia: torque = I * alpha in the body's axes.
            const Quaternion rotation = Rotation();
            // InertiaTensor holds moments about the body's axes, so the vector is turned into
            // them, scaled axis by axis and turned back.
            Vector3 local = Quaternion::Inverse(rotation) * torque;
            _body->applyTorque(ToBullet(rotation * Vector3::Scale(InertiaTensor(), local)));
            break;
        }
        case ForceMode::IMPULSE:
            _pendingAngularImpulse += torque;
            _hasPending = true;
            break;
        case ForceMode::VELOCITY_CHANGE:
            _pendingAngularVelocityChange += torque;
            _hasPending = true;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

// --- step hooks -------------------------------------------------------------------------------------------

void Rigidbody::BeforeStep() {
    // Comes first, so that the stamps and impulses below meet the body at its current pose.
    PullTransform();
    // Parts below the body's own object may have been moved, rescaled or re-parented by code.
    for (size_t i = 0; i < _parts.size() + _triggers.size(); ++i) {
        const Member& member = i < _parts.size() ? _parts[i] : _triggers[i - _parts.size()];
        if (MountStamp(*member.collider) != member.seenStamp) {
            // One call brings every member up to date and may rebuild the lists, so the loop has
            // to stop here.
            RefreshParts();
            break;
        }
    }
    const uint32_t layers = PartLayers();
    if (layers != _layerSet) {
        // A part changed layer: contacts it had under the old layer must not linger.
        _layerSet = layers;
        _world->ForgetPairs(_body.get());
    }
    if (_hasPending && !_isKinematic) {
        _body->applyCentralImpulse(ToBullet(_pendingImpulse));
        _body->applyTorqueImpulse(ToBullet(_pendingAngularImpulse));
        _body->setLinearVelocity(_body->getLinearVelocity() +
                                 ToBullet(_pendingVelocityChange) * _body->getLinearFactor());
        // No lock is applied to this term, unlike the linear one; BeforeIntegrate removes spin
        // about locked axes.
        _body->setAngularVelocity(_body->getAngularVelocity() + ToBullet(_pendingAngularVelocityChange));
    }
    _pendingImpulse = _pendingAngularImpulse = _pendingVelocityChange = _pendingAngularVelocityChange = {};
    _hasPending = false;
}

void Rigidbody::BeforeIntegrate(float dt) {
    if (_isKinematic) return;
    // Dividing slows the body without ever reversing it, however large the drag: 10 m/s with drag
    // 0.5 and a step of 0.02 s becomes 10 / 1.01, about 9.9.
    btVector3 v = _body->getLinearVelocity() / (1 + _drag * dt);
    btVector3 w = _body->getAngularVelocity() / (1 + _angularDrag * dt);
    if (_constraints & RigidbodyConstraints::FREEZE_POSITION_X) v.setX(0);
    if (_constraints & RigidbodyConstraints::FREEZE_POSITION_Y) v.setY(0);
    if (_constraints & RigidbodyConstraints::FREEZE_POSITION_Z) v.setZ(0);
    if (_constraints & RigidbodyConstraints::FREEZE_ROTATION) {
        // Rotation locks belong to the body's axes, so the spin is turned into them, cleared there
        // and turned back. The transpose serves as the inverse because the basis is a pure
        // rotation.
        const btMatrix3x3& basis = _body->getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * w;
        if (_constraints & RigidbodyConstraints::FREEZE_ROTATION_X) local.setX(0);
        if (_constraints & RigidbodyConstraints::FREEZE_ROTATION_Y) local.setY(0);
        if (_constraints & RigidbodyConstraints::FREEZE_ROTATION_Z) local.setZ(0);
        w = basis * local;
    }
    const btScalar speed = w.length();
    // Keeps the axis and shortens the vector: 14 rad/s with a limit of 7 is halved. The limit is
    // at least zero, so the division happens only with a positive speed.
    if (speed > _maxAngularVelocity) w *= _maxAngularVelocity / speed;
    _body->setLinearVelocity(v);
    _body->setAngularVelocity(w);
}

void Rigidbody::AfterStep() {
    const btTransform& pose = _body->getWorldTransform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    const Vector3 position = FromBullet(pose.getOrigin()) - rotation * _centerOfMass;
    Transform* transform = GetTransform();
    transform->SetPositionAndRotation(position, rotation);
    // Reading the body's own pose back leaves it clean, so a later move of an ancestor by code reaches its
    // version. The parts below stay unresolved until someone reads them: their mounting is checked by stamp.
    (void)transform->Position();
    // Without this the body's own write would look like a move made by code, and PullTransform
    // would teleport the body on the next read.
    _seenVersion = transform->Version();
    // Triggers are not children of the compound, so the simulation does not carry them along.
    for (Member& trigger : _triggers)
        trigger.collider->BulletObject()->setWorldTransform(
            pose * ToBullet(trigger.localPosition, trigger.localRotation));
}

// A lone part is found too, because it stays a child of the compound even while the body collides
// with the part's own shape. For a trigger or a foreign collider the result is false and `pose` is
// not touched.
bool Rigidbody::PartPose(const Collider& part, btTransform& pose) const {
    // The compound's own child pose: the one the world's ray query would use.
    for (int child = 0; child < _compound->getNumChildShapes(); ++child) {
        if (_compound->getChildShape(child) != part.BulletShape()) continue;
        pose = _body->getWorldTransform() * _compound->getChildTransform(child);
        return true;
    }
    return false;
}

// BeforeStep only tests this for a difference from Member::seenStamp, which AddCollider and
// RefreshParts store together with the offset it belongs to.
uint64_t Rigidbody::MountStamp(const Collider& collider) const {
    return collider.GetTransform()->LatestStampBelow(GetTransform());
}

}  // namespace nimbrel
