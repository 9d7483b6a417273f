#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// Friction and bounciness of two touching objects: their average.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

enum class ReportKind : uint8_t { ENTER, STAY, EXIT };

}  // namespace

struct PhysicsWorld::Impl : TransformWatcher {
    // One touching (or overlapping) pair of colliders during a step, seen from `a`, the one with the lower
    // id.
    struct ContactPair {
        int64_t idA = 0, idB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        int count = 0;
        std::array<ContactPoint, Collision::MAX_CONTACTS> points{};
        Vector3 impulse;  // on a

        bool operator<(const ContactPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool SameColliders(const ContactPair& o) const { return idA == o.idA && idB == o.idB; }
    };

    struct ContactReport {
        ReportKind kind;
        Ref<Collider> a, b;
        ContactPair pair;
    };

    // Lets the near callback find its world.
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* configuration, Impl* owner)
            : btCollisionDispatcher(configuration), impl(owner) {}
    };
    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            // The full check only for the continuous sweep; pair creation takes the lasting rules alone, and
            // the near callback applies the rest every step.
            return impl->Allowed(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                 static_cast<const btCollisionObject*>(proxy1->m_clientObject),
                                 impl->inIntegration);
        }
    };
    struct SteppedWorld : btDiscreteDynamicsWorld {
        Impl* impl;
        SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* configuration, Impl* owner)
            : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl(owner) {}
        // Between the solver and the integration: our damping, locks and angular-velocity clamp.
        void integrateTransforms(btScalar timeStep) override {
            for (Rigidbody* body : impl->bodies) body->BeforeIntegrate(timeStep);
            impl->inIntegration = true;
            btDiscreteDynamicsWorld::integrateTransforms(timeStep);
            impl->inIntegration = false;
        }
    };

    explicit Impl(PhysicsWorld& world)
        : owner(world),
          dispatcher(&configuration, this),
          stepped(&dispatcher, &broadphase, &solver, &configuration, this) {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        dispatcher.setNearCallback(&NearCallback);
        stepped.setGravity(ToBullet(world._gravity));
        stepped.setForceUpdateAllAabbs(false);
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCompoundChildShapePairCallback = &PartsMayTouch;
        gCompoundCompoundChildShapePairCallback = &PartsMayTouch;
        changed.reserve(64);
        moved.reserve(64);
        previous.reserve(64);
        current.reserve(64);
        reports.reserve(64);
    }

    // The collider behind a Bullet object, or the part of a body's compound at `index`.
    static Collider* ColliderAt(const btCollisionObject* object, int index) {
        switch (object->getUserIndex()) {
            case OWNER_COLLIDER:
                return static_cast<Collider*>(object->getUserPointer());
            case OWNER_BODY: {
                const btCollisionShape* shape = object->getCollisionShape();
                if (!shape->isCompound())
                    return static_cast<Collider*>(shape->getUserPointer());  // a lone part
                auto* compound = static_cast<const btCompoundShape*>(shape);
                if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
                return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
            }
            default:
                return nullptr;
        }
    }

    struct Side {
        Rigidbody* body = nullptr;  // the body it moves with, if any
        bool trigger = false;
        uint32_t layers = 0;
    };
    static Side SideOf(const btCollisionObject* object) {
        Side side;
        if (object->getUserIndex() == OWNER_BODY) {
            side.body = static_cast<Rigidbody*>(object->getUserPointer());
            side.layers = side.body->_layerSet;
        } else if (object->getUserIndex() == OWNER_COLLIDER) {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            side.body = collider->_body;
            side.trigger = collider->_isTrigger;
            side.layers = 1u << collider->Layer();
        }
        return side;
    }

    bool AnyLayersCollide(uint32_t a, uint32_t b) const {
        while (a) {
            int layer = std::countr_zero(a);
            if (owner._collides[static_cast<size_t>(layer)] & b) return true;
            a &= a - 1;
        }
        return false;
    }

    // Which object pairs the narrow phase looks at. What can change while two objects overlap (layers, the
    // matrix, the kinematic switch) is checked only when `now` is set: pairs must exist for when it changes
    // back.
    bool Allowed(const btCollisionObject* objectA, const btCollisionObject* objectB, bool now) const {
        Side a = SideOf(objectA);
        Side b = SideOf(objectB);
        if (!a.body && !b.body) return false;  // scenery never meets scenery
        if (a.body == b.body) return false;    // nor does a body meet its own triggers
        if (a.trigger && b.trigger) return false;
        if (!now) return true;
        if (!a.trigger && !b.trigger) {
            bool dynamic = (a.body && !a.body->_isKinematic) || (b.body && !b.body->_isKinematic);
            if (!dynamic) return false;
        }
        return AnyLayersCollide(a.layers, b.layers);
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        Impl* impl = static_cast<Dispatcher&>(dispatcher).impl;
        auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!impl->Allowed(a, b, true)) {
            // Drop what the pair remembers, or its old contact points would still be solved.
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    // Parts of compound bodies obey the layer matrix one by one.
    static bool PartsMayTouch(const btCollisionShape* shapeA, const btCollisionShape* shapeB) {
        auto* a = static_cast<const Collider*>(shapeA->getUserPointer());
        auto* b = static_cast<const Collider*>(shapeB->getUserPointer());
        if (!a || !b || !a->_world) return true;
        return a->_world->LayersCollide(a->Layer(), b->Layer());
    }

    static bool ReallyActive(const GameObject* go) {
        for (const Transform* t = go->GetTransform(); t; t = t->Parent())
            if (!t->GetGameObject()->ActiveInHierarchy()) return false;
        return true;
    }

    static Rigidbody* OwnerOf(const Collider* collider) { return collider->FindBody(); }

    struct RayCallback;
    struct SweepCallback;

    // Whether any component on the collider's object or its body's object has trigger (or collision) hooks.
    static bool Hears(const Collider* collider, bool trigger);

    void SyncStatics();
    void SweepFastBodies();
    void StopWatchingIfUnused(const Collider* leaving);
    void CollectContacts();
    void CompareContacts();
    void DeliverReports();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld stepped;
    PairFilter filter;

    // Scenery tells us when code moves it; the bodies' own parts are few and polled.
    void OnTransformMoved(Transform& transform) override {
        for (const auto& component : transform.GetGameObject()->Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (collider && collider->_mode == Collider::Mode::STATIC && !collider->_moved) {
                collider->_moved = true;
                moved.push_back(collider);
            }
        }
    }

    std::vector<Collider*> statics;
    std::vector<Collider*> moved;
    std::vector<Rigidbody*> bodies;
    std::vector<btVector3> originsBeforeStep;  // per body, for the continuous-detection sweep
    std::vector<Collider*> changed;
    bool inIntegration = false;
    bool pairsStale = false;
    std::vector<ContactPair> previous, current;
    std::vector<ContactReport> reports;
};

PhysicsWorld::PhysicsWorld() {
    _collides.fill(~0u);
    _impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() {
    Physics::Forget(this);
    // Components normally leave before the engine drops its systems; make sure none points at us.
    auto& w = *_impl;
    while (!w.bodies.empty()) RemoveBody(w.bodies.back());
    while (!w.statics.empty()) DetachCollider(w.statics.back());
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return _impl->stepped;
}
int PhysicsWorld::StaticColliderCount() const {
    return static_cast<int>(_impl->statics.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->bodies.size());
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _impl->stepped.setGravity(ToBullet(gravity));
    for (Rigidbody* body : _impl->bodies) body->UpdateGravity();
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error(
            Str("Physics :: IgnoreLayerCollision :: layers ", layerA, " and ", layerB, " must be 0..31"));
        return;
    }
    auto a = static_cast<size_t>(layerA);
    auto b = static_cast<size_t>(layerB);
    uint32_t before = _collides[a];
    if (ignore) {
        _collides[a] &= ~(1u << layerB);
        _collides[b] &= ~(1u << layerA);
    } else {
        _collides[a] |= 1u << layerB;
        _collides[b] |= 1u << layerA;
    }
    if (_collides[a] != before) _impl->pairsStale = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (_collides[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void PhysicsWorld::ForgetPairs(btCollisionObject* object) {
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle())
        _impl->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &_impl->dispatcher);
}

void PhysicsWorld::ForgetAllPairs() {
    btCollisionObjectArray& objects = _impl->stepped.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) ForgetPairs(objects[i]);
}

void PhysicsWorld::ForgetContacts(const Collider* collider) {
    std::erase_if(_impl->previous,
                  [collider](const Impl::ContactPair& p) { return p.a == collider || p.b == collider; });
}

// --- membership -------------------------------------------------------------------------------------------

void PhysicsWorld::AttachCollider(Collider* collider) {
    Rigidbody* body = Impl::OwnerOf(collider);
    if (body && collider->StaticOnly()) {
        Log::Warning(Str("MeshCollider :: '", collider->GetGameObject()->Name(),
                         "' is static scenery only and is left out of the rigid body"));
        return;
    }
    collider->_shapeScale = collider->WorldScale();
    collider->_shape = collider->CreateShape(collider->_shapeScale);
    if (!collider->_shape) return;
    collider->_shape->setUserPointer(collider);
    collider->_world = this;
    Transform* transform = collider->GetTransform();
    const btTransform shapePose = ToBullet(collider->ShapePosition(), collider->ShapeRotation());
    collider->_seenVersion = transform->Version();

    auto makeObject = [&](int flags) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(collider->_shape.get());
        object->setCollisionFlags(flags |
                                  (collider->_isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->setFriction(DEFAULT_FRICTION);
        object->setRestitution(DEFAULT_RESTITUTION);
        object->setUserIndex(OWNER_COLLIDER);
        object->setUserPointer(collider);
        return object;
    };

    if (!body) {
        collider->_object = makeObject(btCollisionObject::CF_STATIC_OBJECT);
        collider->_object->setWorldTransform(shapePose);
        _impl->stepped.addCollisionObject(collider->_object.get(), btBroadphaseProxy::AllFilter,
                                          btBroadphaseProxy::AllFilter);
        // Asleep, scenery keeps its bounding box until SyncStatics sees it moved.
        collider->_object->setActivationState(ISLAND_SLEEPING);
        collider->_mode = Collider::Mode::STATIC;
        collider->_listIndex = _impl->statics.size();
        _impl->statics.push_back(collider);
        transform->SetWatcher(_impl.get());
        return;
    }

    body->PullTransform();
    const btTransform local = body->_body->getWorldTransform().inverse() * shapePose;
    collider->_localPosition = FromBullet(local.getOrigin());
    collider->_localRotation = FromBullet(local.getRotation());
    collider->_body = body;
    if (collider->_isTrigger) {
        collider->_object = makeObject(btCollisionObject::CF_KINEMATIC_OBJECT);
        collider->_object->setActivationState(DISABLE_DEACTIVATION);
        collider->_object->setWorldTransform(shapePose);
        _impl->stepped.addCollisionObject(collider->_object.get(), btBroadphaseProxy::AllFilter,
                                          btBroadphaseProxy::AllFilter);
        collider->_mode = Collider::Mode::BODY_TRIGGER;
        body->_triggers.push_back(collider);
    } else {
        body->_compound->addChildShape(local, collider->_shape.get());
        collider->_mode = Collider::Mode::PART;
        body->_parts.push_back(collider);
        body->PartsChanged();
    }
}

void PhysicsWorld::DetachCollider(Collider* collider) {
    if (collider->_mode == Collider::Mode::NONE) return;
    ForgetContacts(collider);
    Rigidbody* body = collider->_body;
    switch (collider->_mode) {
        case Collider::Mode::STATIC: {
            _impl->stepped.removeCollisionObject(collider->_object.get());
            auto& list = _impl->statics;
            size_t index = collider->_listIndex;
            list[index] = list.back();
            list[index]->_listIndex = index;
            list.pop_back();
            if (collider->_moved) {
                std::erase(_impl->moved, collider);
                collider->_moved = false;
            }
            _impl->StopWatchingIfUnused(collider);
            break;
        }
        case Collider::Mode::BODY_TRIGGER:
            _impl->stepped.removeCollisionObject(collider->_object.get());
            std::erase(body->_triggers, collider);
            break;
        case Collider::Mode::PART:
            if (body->_body->getCollisionShape() == collider->_shape.get())
                body->_body->setCollisionShape(body->_compound.get());
            body->_compound->removeChildShape(collider->_shape.get());
            std::erase(body->_parts, collider);
            break;
        case Collider::Mode::NONE:
            break;
    }
    collider->_mode = Collider::Mode::NONE;
    collider->_body = nullptr;
    collider->_object.reset();
    collider->_shape.reset();
    if (body && body->InWorld()) body->PartsChanged();
}

void PhysicsWorld::AddBody(Rigidbody* body) {
    body->_world = this;
    Transform* transform = body->GetTransform();
    body->SetBulletPose(transform->Position(), transform->Rotation());
    body->_seenVersion = transform->Version();
    body->UpdateMassProperties();
    _impl->stepped.addRigidBody(body->_body.get(), btBroadphaseProxy::AllFilter,
                                btBroadphaseProxy::AllFilter);
    body->_listIndex = _impl->bodies.size();
    _impl->bodies.push_back(body);

    // Colliders below that belonged to scenery or to a body further up now belong to this one.
    std::vector<Collider*> colliders;
    body->GetGameObject()->GetComponentsInChildren(colliders);
    for (Collider* collider : colliders) {
        if (collider->_mode == Collider::Mode::NONE || collider->_body == body) continue;
        if (Impl::OwnerOf(collider) != body) continue;
        DetachCollider(collider);
        AttachCollider(collider);
    }
    body->PartsChanged();
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
    std::vector<Collider*> members(body->_parts);
    members.insert(members.end(), body->_triggers.begin(), body->_triggers.end());
    for (Collider* collider : members) DetachCollider(collider);
    _impl->stepped.removeRigidBody(body->_body.get());
    auto& list = _impl->bodies;
    size_t index = body->_listIndex;
    list[index] = list.back();
    list[index]->_listIndex = index;
    list.pop_back();
    body->_world = nullptr;
    // What stays active moves to scenery or to a body further up.
    for (Collider* collider : members)
        if (collider->_wantsWorld && Impl::ReallyActive(collider->GetGameObject())) AttachCollider(collider);
}

// --- the step ---------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncStatics() {
    if (moved.empty()) return;
    changed.swap(moved);
    for (Collider* collider : changed) {
        collider->_moved = false;
        if (collider->_mode != Collider::Mode::STATIC) continue;
        bool rebuild = OwnerOf(collider) != nullptr || collider->WorldScale() != collider->_shapeScale;
        if (rebuild) {
            owner.DetachCollider(collider);
            owner.AttachCollider(collider);
            continue;
        }
        // Reading the pose brings the transform up to date, so its next change is heard again.
        collider->_object->setWorldTransform(ToBullet(collider->ShapePosition(), collider->ShapeRotation()));
        stepped.updateSingleAabb(collider->_object.get());
    }
    changed.clear();
}

void PhysicsWorld::Impl::StopWatchingIfUnused(const Collider* leaving) {
    Transform* transform = leaving->GetTransform();
    if (transform->Watcher() != this) return;
    for (const auto& component : transform->GetGameObject()->Components()) {
        auto* other = dynamic_cast<const Collider*>(component.get());
        if (other && other != leaving && other->_mode == Collider::Mode::STATIC) return;
    }
    transform->SetWatcher(nullptr);
}

// Scenery that a sweeping body would run into: solid, and on a layer one of the body's solid parts collides
// with.
struct PhysicsWorld::Impl::SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Rigidbody& sweeping,
                  const PhysicsWorld& in)
        : ClosestConvexResultCallback(from, to), body(sweeping), world(in) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != OWNER_COLLIDER) return false;
        auto* other = static_cast<const Collider*>(object->getUserPointer());
        if (other->IsTrigger()) return false;
        for (const Collider* part : body._parts)
            if (!part->IsTrigger() && world.LayersCollide(part->Layer(), other->Layer())) return true;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        const btVector3 motion = m_convexToWorld - m_convexFromWorld;
        // Triangles face either way; what matters is the side the motion comes from.
        if (normal.dot(motion) > 0) normal = -normal;
        // Grazing motion and contacts the body starts in are the contact solver's business.
        if (normal.dot(motion) > -ALLOWED_PENETRATION || result.m_hitFraction * motion.length() < START_SLACK)
            return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_hitCollisionObject = result.m_hitCollisionObject;
        m_hitNormalWorld = normal;
        return result.m_hitFraction;
    }

    static constexpr btScalar ALLOWED_PENETRATION = 0.04f;
    static constexpr btScalar START_SLACK = 1e-4f;
    const Rigidbody& body;
    const PhysicsWorld& world;
};

// Bullet's own continuous detection only sweeps convex bodies, and ours are compounds: sweep the core sphere
// of every fast continuous body over the step, stop it where it would have passed through scenery, and take
// away the speed it had into that surface.
void PhysicsWorld::Impl::SweepFastBodies() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody& body = *bodies[i];
        if (body._detection != CollisionDetectionMode::CONTINUOUS || body._isKinematic || body._parts.empty())
            continue;
        btRigidBody& rigid = *body._body;
        btTransform pose = rigid.getWorldTransform();
        const btVector3 from = originsBeforeStep[i];
        const btVector3 motion = pose.getOrigin() - from;
        if (motion.length2() <= rigid.getCcdSquareMotionThreshold()) continue;
        btSphereShape core(rigid.getCcdSweptSphereRadius());
        SweepCallback sweep(from, pose.getOrigin(), body, owner);
        btTransform start(btQuaternion::getIdentity(), from),
            end(btQuaternion::getIdentity(), pose.getOrigin());
        stepped.convexSweepTest(&core, start, end, sweep);
        if (!sweep.hasHit()) continue;
        const btScalar length = motion.length();
        const btScalar backOff = std::min<btScalar>(sweep.m_closestHitFraction, CONTACT_OFFSET / length);
        pose.setOrigin(from + motion * (sweep.m_closestHitFraction - backOff));
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        const btVector3 normal = sweep.m_hitNormalWorld.normalized();
        btVector3 velocity = rigid.getLinearVelocity();
        const btScalar into = velocity.dot(normal);
        if (into < 0) rigid.setLinearVelocity(velocity - normal * into);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    if (w.pairsStale) {
        ForgetAllPairs();
        w.pairsStale = false;
    }
    w.SyncStatics();
    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->BeforeStep();
    w.originsBeforeStep.resize(w.bodies.size());
    for (size_t i = 0; i < w.bodies.size(); ++i)
        w.originsBeforeStep[i] = w.bodies[i]->_body->getWorldTransform().getOrigin();
    w.stepped.stepSimulation(dt, 0, dt);
    w.SweepFastBodies();
    for (Rigidbody* body : w.bodies) body->AfterStep();
    w.CollectContacts();
    w.CompareContacts();
    w.DeliverReports();
}

void PhysicsWorld::Impl::CollectContacts() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const size_t firstOfManifold = current.size();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
            Collider* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1) continue;
            const bool trigger = c0->_isTrigger || c1->_isTrigger;
            if (point.getDistance() > (trigger ? 0.0f : CONTACT_OFFSET)) continue;

            const bool zeroFirst = c0->InstanceId() < c1->InstanceId();
            Collider* a = zeroFirst ? c0 : c1;
            Collider* b = zeroFirst ? c1 : c0;
            ContactPair* pair = nullptr;
            for (size_t i = firstOfManifold; i < current.size(); ++i)
                if (current[i].a == a && current[i].b == b) pair = &current[i];
            if (!pair) {
                pair = &current.emplace_back();
                pair->idA = a->InstanceId();
                pair->idB = b->InstanceId();
                pair->a = a;
                pair->b = b;
                pair->trigger = trigger;
            }
            if (trigger || pair->count >= Collision::MAX_CONTACTS) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = FromBullet(point.m_normalWorldOnB) * (zeroFirst ? 1.0f : -1.0f);
            ContactPoint& contact = pair->points[static_cast<size_t>(pair->count++)];
            contact.Point =
                (FromBullet(point.getPositionWorldOnA()) + FromBullet(point.getPositionWorldOnB())) * 0.5f;
            contact.Normal = normal;
            contact.Separation = point.getDistance();
            contact.ThisCollider = a;
            contact.OtherCollider = b;
            pair->impulse += normal * point.getAppliedImpulse();
        }
    }
    std::sort(current.begin(), current.end());
    // The same two colliders can meet in two manifolds; keep one report with the points of both.
    size_t kept = 0;
    for (size_t i = 0; i < current.size(); ++i) {
        if (kept > 0 && current[kept - 1].SameColliders(current[i])) {
            ContactPair& into = current[kept - 1];
            const ContactPair& from = current[i];
            for (int p = 0; p < from.count && into.count < Collision::MAX_CONTACTS; ++p)
                into.points[static_cast<size_t>(into.count++)] = from.points[static_cast<size_t>(p)];
            into.impulse += from.impulse;
            continue;
        }
        if (kept != i) current[kept] = current[i];
        ++kept;
    }
    current.resize(kept);
}

void PhysicsWorld::Impl::CompareContacts() {
    reports.clear();
    auto report = [this](ReportKind kind, const ContactPair& pair) {
        // Pairs are tracked either way; only reports nobody would hear are skipped.
        if (Hears(pair.a, pair.trigger) || Hears(pair.b, pair.trigger))
            reports.push_back(ContactReport{kind, Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair});
    };
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            ContactPair gone = previous[i++];
            gone.count = 0;
            gone.impulse = Vector3::Zero();
            report(ReportKind::EXIT, gone);
        } else if (i == previous.size() || current[j] < previous[i]) {
            report(ReportKind::ENTER, current[j++]);
        } else {
            report(ReportKind::STAY, current[j++]);
            ++i;
        }
    }
    previous.swap(current);
}

namespace {

bool Listens(const Component* component, bool trigger) {
    return trigger ? component->HearsTriggers() : component->HearsCollisions();
}

bool ObjectListens(const GameObject* go, bool trigger) {
    for (const auto& component : go->Components())
        if (Listens(component.get(), trigger)) return true;
    return false;
}

// Every enabled listener on `go`; stops as soon as the object is destroyed by one of them.
template <class Call>
void Notify(GameObject* go, bool trigger, Call&& call) {
    Ref<GameObject> alive(go);
    const auto& components = go->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!alive) return;
        Component* component = components[i].get();
        if (Listens(component, trigger) && component->Enabled() && component->IsAlive()) call(component);
    }
}

// The collider's object and, when different, its body's object.
template <class Call>
void NotifyOwners(Collider* collider, bool trigger, Call&& call) {
    GameObject* go = collider->GetGameObject();
    Rigidbody* body = collider->AttachedRigidbody();
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    Notify(go, trigger, call);
    if (bodyObject && bodyObject != go && collider->IsAlive()) Notify(bodyObject, trigger, call);
}

Collision CollisionFor(const PhysicsWorld::Impl::ContactPair& pair, bool forA) {
    Collision c;
    c.ThisCollider = forA ? pair.a : pair.b;
    c.OtherCollider = forA ? pair.b : pair.a;
    c.OtherRigidbody = c.OtherCollider->AttachedRigidbody();
    c.OtherGameObject = c.OtherCollider->GetGameObject();
    Rigidbody* mine = c.ThisCollider->AttachedRigidbody();
    Vector3 otherVelocity = c.OtherRigidbody ? c.OtherRigidbody->Velocity() : Vector3::Zero();
    Vector3 myVelocity = mine ? mine->Velocity() : Vector3::Zero();
    c.RelativeVelocity = otherVelocity - myVelocity;
    c.Impulse = forA ? pair.impulse : -pair.impulse;
    c.ContactCount = pair.count;
    for (int i = 0; i < pair.count; ++i) {
        ContactPoint p = pair.points[static_cast<size_t>(i)];
        if (!forA) {
            p.Normal = -p.Normal;
            std::swap(p.ThisCollider, p.OtherCollider);
        }
        c.Contacts[static_cast<size_t>(i)] = p;
    }
    return c;
}

}  // namespace

bool PhysicsWorld::Impl::Hears(const Collider* collider, bool trigger) {
    const GameObject* go = collider->GetGameObject();
    if (ObjectListens(go, trigger)) return true;
    const Rigidbody* body = collider->_body;
    return body && body->GetGameObject() != go && ObjectListens(body->GetGameObject(), trigger);
}

void PhysicsWorld::Impl::DeliverReports() {
    for (const ContactReport& r : reports) {
        Collider* a = r.a.Get();
        Collider* b = r.b.Get();
        // A callback earlier in the list may have removed either collider.
        if (!a || !b || a->_mode == Collider::Mode::NONE || b->_mode == Collider::Mode::NONE) continue;
        if (r.pair.trigger) {
            auto send = [kind = r.kind](Collider* self, Collider* other) {
                NotifyOwners(self, true, [&](Component* c) {
                    if (kind == ReportKind::ENTER)
                        c->OnTriggerEnter(other);
                    else if (kind == ReportKind::STAY)
                        c->OnTriggerStay(other);
                    else
                        c->OnTriggerExit(other);
                });
            };
            send(a, b);
            if (r.a && r.b && b->_mode != Collider::Mode::NONE) send(b, a);
        } else {
            auto send = [kind = r.kind](Collider* self, const Collision& collision) {
                NotifyOwners(self, false, [&](Component* c) {
                    if (kind == ReportKind::ENTER)
                        c->OnCollisionEnter(collision);
                    else if (kind == ReportKind::STAY)
                        c->OnCollisionStay(collision);
                    else
                        c->OnCollisionExit(collision);
                });
            };
            // Both views are taken before any callback runs and moves things.
            const bool toA = Hears(a, false), toB = Hears(b, false);
            Collision forA, forB;
            if (toA) forA = CollisionFor(r.pair, true);
            if (toB) forB = CollisionFor(r.pair, false);
            if (toA) send(a, forA);
            if (toB && r.a && r.b && b->_mode != Collider::Mode::NONE) send(b, forB);
        }
    }
}

// --- queries ----------------------------------------------------------------------------------------------

// Nearest solid hit on the query's layers, whatever the collision matrix says.
struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(Vector3 from, Vector3 unit, float rayLength, uint32_t layers)
        : origin(from), direction(unit), length(rayLength), mask(layers) {
        // Bullet's default ray cast drifts by centimetres on long rays; the GJK cast lands on the surface.
        m_flags = GJK_CAST;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* self = const_cast<RayCallback*>(this);
        // Bullet casts against this object next. Boxes are solved exactly afterwards, so Bullet's cheaper
        // cast is enough to find them; the rest need the GJK cast.
        const bool box = object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        self->m_flags = box ? 0u : GJK_CAST;
        if (object->getUserIndex() == OWNER_COLLIDER) {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            if (!Admits(collider)) return false;
            // A lone box has an exact answer: solve it here and spare Bullet's iterative cast.
            if (box) {
                self->SolveLoneBox(object, collider);
                return false;
            }
            return true;
        }
        if (object->getUserIndex() == OWNER_BODY) {
            for (const Collider* part : static_cast<const Rigidbody*>(object->getUserPointer())->_parts)
                if (Admits(part)) return true;
        }
        return false;
    }

    bool Admits(const Collider* collider) const {
        return !collider->_isTrigger && ((mask >> collider->Layer()) & 1u);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = ColliderAt(result.m_collisionObject, part);
        if (!collider || !Admits(collider)) return m_closestHitFraction;
        btScalar fraction = result.m_hitFraction;
        btVector3 hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                                 : result.m_collisionObject->getWorldTransform().getBasis() *
                                                       result.m_hitNormalLocal;
        // Bullet's cast against a box converges only to within centimetres (and degrees on small boxes);
        // boxes have an exact answer, so Bullet's hit only tells us which box to solve.
        if (collider->_shape && collider->_shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto* box = static_cast<const btBoxShape*>(collider->_shape.get());
            const btTransform pose = ShapePose(result.m_collisionObject, part);
            float entry = 0;
            btVector3 boxNormal;
            const BoxEntry found = ExactBoxEntry(*box, pose, entry, boxNormal);
            if (found == BoxEntry::STARTS_INSIDE) return m_closestHitFraction;
            if (found == BoxEntry::ENTERS) {
                fraction = entry / length;
                hitNormal = boxNormal;
            }
        }
        if (fraction >= m_closestHitFraction) return m_closestHitFraction;
        // Bullet never reports a solid the ray starts inside; one it starts on shows up at the very start.
        if (fraction * length <= START_ON_SURFACE && collider->ContainsPoint(origin))
            return m_closestHitFraction;
        m_closestHitFraction = fraction;
        m_collisionObject = result.m_collisionObject;
        hit = collider;
        normal = hitNormal;
        return fraction;
    }

    void SolveLoneBox(const btCollisionObject* object, Collider* collider) {
        const auto* shape = static_cast<const btBoxShape*>(object->getCollisionShape());
        float entry = 0;
        btVector3 boxNormal;
        if (ExactBoxEntry(*shape, object->getWorldTransform(), entry, boxNormal) != BoxEntry::ENTERS) return;
        const btScalar fraction = entry / length;
        if (fraction >= m_closestHitFraction) return;
        // Starting on the surface counts as starting inside, as for every other solid.
        if (entry <= START_ON_SURFACE && collider->ContainsPoint(origin)) return;
        m_closestHitFraction = fraction;
        m_collisionObject = object;
        hit = collider;
        normal = boxNormal;
    }

    // World pose of the shape that was hit: the object's own, or the compound part's within its body.
    static btTransform ShapePose(const btCollisionObject* object, int part) {
        const btCollisionShape* shape = object->getCollisionShape();
        if (!shape->isCompound()) return object->getWorldTransform();
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (part < 0 || part >= compound->getNumChildShapes()) return object->getWorldTransform();
        return object->getWorldTransform() * compound->getChildTransform(part);
    }

    enum class BoxEntry : uint8_t { NONE, ENTERS, STARTS_INSIDE };
    // Where the ray enters the box (slab test in the box's frame): distance from the origin and outward
    // normal of the face entered, in world space. NONE when the ray misses it within its length, which
    // leaves Bullet's answer for a ray that only grazes an edge.
    BoxEntry ExactBoxEntry(const btBoxShape& box, const btTransform& pose, float& entry,
                           btVector3& faceNormal) const {
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btMatrix3x3& basis = pose.getBasis();
        // Into the box's frame: transposed basis times the offset.
        const btVector3 start = (ToBullet(origin) - pose.getOrigin()) * basis;
        const btVector3 along = ToBullet(direction) * basis;
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int enterAxis = -1;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar s = start[axis], d = along[axis], h = half[axis];
            if (std::fabs(d) < SIMD_EPSILON) {
                if (s < -h || s > h) return BoxEntry::NONE;
                continue;
            }
            btScalar first = (-h - s) / d, second = (h - s) / d;
            if (first > second) std::swap(first, second);
            if (first > enter) {
                enter = first;
                enterAxis = axis;
            }
            leave = std::min(leave, second);
            if (enter > leave) return BoxEntry::NONE;
        }
        if (enter < 0) return leave >= 0 ? BoxEntry::STARTS_INSIDE : BoxEntry::NONE;
        if (enterAxis < 0 || enter > length) return BoxEntry::NONE;
        btVector3 local(0, 0, 0);
        local[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
        entry = enter;
        faceNormal = basis * local;
        return BoxEntry::ENTERS;
    }

    static constexpr float START_ON_SURFACE = 1e-4f;
    static constexpr unsigned GJK_CAST = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    Vector3 origin;
    Vector3 direction;
    float length;
    uint32_t mask;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    const Vector3 unit = direction.Normalized();
    if (!(maxDistance > 0) || unit == Vector3::Zero()) return false;
    const float length = std::min(maxDistance, MAX_RAY_LENGTH);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    Impl::RayCallback ray(origin, unit, length, static_cast<uint32_t>(layerMask));
    _impl->stepped.rayTest(from, to, ray);
    if (!ray.hit) return false;
    hit.Distance = ray.m_closestHitFraction * length;
    hit.Point = origin + unit * hit.Distance;
    Vector3 normal = FromBullet(ray.normal).Normalized();
    hit.Normal = Vector3::Dot(normal, unit) > 0 ? -normal : normal;
    hit.HitCollider = ray.hit;
    return true;
}

}  // namespace nimbrel
