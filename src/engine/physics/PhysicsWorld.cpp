#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {
namespace {

// Friction and bounciness of two touching objects: their average.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet multiplies by default, which lets one zero cancel the other; here 0 and 0.6 give 0.3.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// A member's slot in its list is kept in its Bullet object's user index 2, so leaving is a swap with the
// last.
template <class Member, class BulletObjectOf>
void SwapOut(std::vector<Member*>& list, int index, BulletObjectOf bulletObjectOf) {
    list[static_cast<size_t>(index)] = list.back();
    (list[static_cast<size_t>(index)]->*bulletObjectOf)()->setUserIndex2(index);
    list.pop_back();
}
}  // namespace

// Holds the Bullet world and is itself the watcher of scenery transforms. The nested Bullet types
// carry a pointer back here, so their overrides can reach the lists and the layer matrix.
struct PhysicsWorld::Impl : TransformWatcher {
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
            // Bullet's continuous sweep inside this call can consult PairFilter too; the flag
            // makes it apply the current layers and kinematic state, which pair creation leaves
            // out.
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
        // Bullet then refreshes the bounding boxes of active objects alone, so a moved scenery
        // collider needs its box updated by SyncStatics.
        stepped.setForceUpdateAllAabbs(false);
        // These four hooks are global to Bullet, not part of this world, so the functions behind
        // them take what they need from their arguments.
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCompoundChildShapePairCallback = &PartsMayTouch;
        gCompoundCompoundChildShapePairCallback = &PartsMayTouch;
        changed.reserve(64);
        moved.reserve(64);
    }

    struct Side {
        Rigidbody* body = nullptr;  // the body it moves with, if any
        bool trigger = false;
        uint32_t layers = 0;
    };
    // A body answers with a set of layer bits, a collider's own object with a single one: layer 3
    // gives 8. An object of neither kind keeps an empty side, which collides with no layer.
    static Side SideOf(const btCollisionObject* object) {
        Side side;
        if (object->getUserIndex() == OWNER_BODY) {
            side.body = static_cast<Rigidbody*>(object->getUserPointer());
            side.layers = side.body->StepPartLayers();
        } else if (object->getUserIndex() == OWNER_COLLIDER) {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            side.body = collider->AttachedRigidbody();
            side.trigger = collider->IsTrigger();
            side.layers = 1u << collider->Layer();
        }
        return side;
    }

    bool AnyLayersCollide(uint32_t a, uint32_t b) const {
        // Visits the set bits from the lowest up: 0b101 tests layer 0, then a & (a - 1) leaves
        // 0b100 and layer 2 is tested. Reading the rows of one side is enough because the matrix
        // is kept symmetric.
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
        // Two solids need at least one body that is not kinematic. A pair with a trigger skips
        // this test, so a kinematic body can still set triggers off.
        if (!a.trigger && !b.trigger) {
            bool dynamic = (a.body && !a.body->IsKinematic()) || (b.body && !b.body->IsKinematic());
            if (!dynamic) return false;
        }
        return AnyLayersCollide(a.layers, b.layers);
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        Impl* impl = static_cast<Dispatcher&>(dispatcher).impl;
        auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // The pair itself stays in the cache, so contacts can resume once the layers or the
        // kinematic switch allow it again.
        if (!impl->Allowed(a, b, true)) {
            // Drop what the pair remembers, or its old contact points would still be solved.
            if (pair.m_algorithm) {
                pair.m_algorithm->~btCollisionAlgorithm();
                dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
                // A null pointer makes Bullet create a new algorithm when the pair is next
                // allowed.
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
        // Shapes without a collider behind them, or whose collider is in no world, are not
        // filtered.
        if (!a || !b || !a->World()) return true;
        return a->World()->LayersCollide(a->Layer(), b->Layer());
    }

    struct SweepCallback;

    void SyncStatics();
    void SweepFastBodies();
    void StopWatchingIfUnused(const Collider* leaving);

    PhysicsWorld& owner;
    // The order of these members matters: the dispatcher takes the configuration, and the stepped
    // world takes all four before it. Destruction runs in reverse, so the world goes before the
    // things it uses.
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld stepped;
    PairFilter filter;

    // Scenery tells us when code moves it; the bodies' own parts are few and polled.
    void OnTransformMoved(Transform& transform) override {
        // One object can carry several scenery colliders on the same transform, so each component
        // is looked at. The queued mark keeps a collider that moves many times between steps in
        // the list once.
        for (const auto& component : transform.GetGameObject()->Components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || !collider->IsStatic()) continue;
            btCollisionObject* object = collider->BulletObject();
            if (object->getUserIndex3() == QUEUED) continue;
            object->setUserIndex3(QUEUED);
            moved.push_back(collider);
        }
    }

    // A static collider's Bullet object carries its index in `statics` (user index 2) and whether it waits in
    // `moved` (user index 3).
    static constexpr int QUEUED = 1;
    std::vector<Collider*> statics;
    std::vector<Collider*> moved;
    std::vector<Rigidbody*> bodies;
    std::vector<btVector3> originsBeforeStep;  // per body, for the continuous-detection sweep
    std::vector<Collider*> changed;
    bool inIntegration = false;
    // Raised when the layer matrix changes; the next FixedStep then drops what the pairs remember.
    bool pairsStale = false;
    ContactTracker contacts;
};

PhysicsWorld::PhysicsWorld() {
    // Each row is a bit mask of the layers that row's layer collides with; at first that is every
    // one.
    _collides.fill(~0u);
    _impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() {
    // Otherwise the pointer remembered by Physics could outlive this world.
    Physics::Forget(this);
    // Components normally leave before the engine drops its systems; make sure none points at us.
    auto& w = *_impl;
    while (!w.bodies.empty()) w.bodies.back()->LeaveWorld();
    while (!w.statics.empty()) w.statics.back()->LeaveWorld();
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
    // Bullet keeps gravity in each body as well, and its own call passes over sleeping ones.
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
        // Both directions are written, because lookups read just one: ignoring 3 and 5 clears bit
        // 5 of row 3 and bit 3 of row 5.
        _collides[a] &= ~(1u << layerB);
        _collides[b] &= ~(1u << layerA);
    } else {
        _collides[a] |= 1u << layerB;
        _collides[b] |= 1u << layerA;
    }
    // The two rows change together, so comparing one is enough, and a call that changes nothing
    // costs no remembered contacts.
    if (_collides[a] != before) _impl->pairsStale = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    // Keeps the index and the shift in range. Through GetIgnoreLayerCollision an invalid layer
    // therefore reads as ignored.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return (_collides[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

void PhysicsWorld::ForgetPairs(btCollisionObject* object) {
    // An object outside the world has no proxy and so no pairs. Bullet frees the pairs' algorithms
    // with their contact points but keeps the pairs, so the next step starts them afresh.
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle())
        _impl->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &_impl->dispatcher);
}

void PhysicsWorld::ForgetAllPairs() {
    btCollisionObjectArray& objects = _impl->stepped.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) ForgetPairs(objects[i]);
}

void PhysicsWorld::ForgetContacts(const Collider* collider) {
    _impl->contacts.Forget(collider);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    return RayQuery::Cast(_impl->stepped, origin, direction, maxDistance, layerMask, hit);
}

bool PhysicsWorld::AnyBoundsOverlap(Vector3 min, Vector3 max, int layerMask) const {
    return RayQuery::AnyBoundsOverlap(_impl->broadphase, min, max, layerMask);
}

// --- membership -------------------------------------------------------------------------------------------

void PhysicsWorld::AddStatic(Collider& collider) {
    btCollisionObject* object = collider.BulletObject();
    // Bullet's own groups let everything through, which leaves the decision about pairs to
    // Allowed.
    _impl->stepped.addCollisionObject(object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Asleep, scenery keeps its bounding box until SyncStatics sees it moved.
    object->setActivationState(ISLAND_SLEEPING);
    object->setUserIndex2(static_cast<int>(_impl->statics.size()));
    object->setUserIndex3(0);
    _impl->statics.push_back(&collider);
    collider.GetTransform()->SetWatcher(_impl.get());
}

void PhysicsWorld::RemoveStatic(Collider& collider) {
    btCollisionObject* object = collider.BulletObject();
    _impl->stepped.removeCollisionObject(object);
    SwapOut(_impl->statics, object->getUserIndex2(), &Collider::BulletObject);
    if (object->getUserIndex3() == Impl::QUEUED) {
        std::erase(_impl->moved, &collider);
        object->setUserIndex3(0);
    }
    _impl->StopWatchingIfUnused(&collider);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    btRigidBody* rigid = body.BulletBody();
    _impl->stepped.addRigidBody(rigid, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // The same index picks the body's slot in originsBeforeStep.
    rigid->setUserIndex2(static_cast<int>(_impl->bodies.size()));
    _impl->bodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    btRigidBody* rigid = body.BulletBody();
    _impl->stepped.removeRigidBody(rigid);
    SwapOut(_impl->bodies, rigid->getUserIndex2(), &Rigidbody::BulletBody);
}

// --- the step ---------------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncStatics() {
    if (moved.empty()) return;
    // `changed` is empty between calls, so the swap empties `moved` and keeps both buffers. Moves
    // heard during the loop gather for the next step.
    changed.swap(moved);
    for (Collider* collider : changed) {
        if (!collider->IsStatic()) continue;
        btCollisionObject* object = collider->BulletObject();
        // The mark goes before any rebuild, so a move from here on can queue the collider again.
        object->setUserIndex3(0);
        // A new pose is not enough when the collider has come under a body or its shape was built
        // for another scale.
        if (collider->FindBody() != nullptr || !collider->ShapeFitsScale()) {
            collider->Rebuild();
            continue;
        }
        // Reading the pose brings the transform up to date, so its next change is heard again.
        object->setWorldTransform(ToBullet(collider->ShapePosition(), collider->ShapeRotation()));
        stepped.updateSingleAabb(object);
    }
    changed.clear();
}

void PhysicsWorld::Impl::StopWatchingIfUnused(const Collider* leaving) {
    Transform* transform = leaving->GetTransform();
    if (transform->Watcher() != this) return;
    for (const auto& component : transform->GetGameObject()->Components()) {
        // The leaving collider can still be among the components, so it is passed over; another
        // scenery collider on the same transform keeps the watcher in place.
        auto* other = dynamic_cast<const Collider*>(component.get());
        if (other && other != leaving && other->IsStatic()) return;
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
        return (world.CollisionMaskOf(other->Layer()) & body.PartLayers()) != 0;
    }

    // The return value is the fraction beyond which Bullet need not look. A rejected hit returns
    // the present one, so something behind it can still be found; an accepted hit shortens the
    // sweep.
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

    // Compared with how far the motion goes along the normal, not with its whole length: a step
    // that sinks 0.03 into a floor is left to the solver however far it slides, one that goes 0.5
    // into a wall is stopped.
    static constexpr btScalar ALLOWED_PENETRATION = 0.04f;
    // A hit this near the start means the sphere already touches the surface.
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
        if (body.GetCollisionDetectionMode() != CollisionDetectionMode::CONTINUOUS || body.IsKinematic() ||
            body.PartCount() == 0)
            continue;
        btRigidBody& rigid = *body.BulletBody();
        btTransform pose = rigid.getWorldTransform();
        // `bodies` and originsBeforeStep run in parallel, so neither may be reordered between the
        // step and this loop.
        const btVector3 from = originsBeforeStep[i];
        const btVector3 motion = pose.getOrigin() - from;
        // Whatever gets past this line has moved, so the division by its length below never meets
        // a zero.
        if (motion.length2() <= rigid.getCcdSquareMotionThreshold()) continue;
        btSphereShape core(rigid.getCcdSweptSphereRadius());
        SweepCallback sweep(from, pose.getOrigin(), body, owner);
        btTransform start(btQuaternion::getIdentity(), from),
            end(btQuaternion::getIdentity(), pose.getOrigin());
        stepped.convexSweepTest(&core, start, end, sweep);
        if (!sweep.hasHit()) continue;
        const btScalar length = motion.length();
        // The centre halts the contact offset short of the hit: a hit at half of a motion 2 long
        // lets it travel 1 minus the offset. The minimum keeps a hit nearer than the offset from
        // pushing the body back behind its start.
        const btScalar backOff = std::min<btScalar>(sweep.m_closestHitFraction, CONTACT_OFFSET / length);
        pose.setOrigin(from + motion * (sweep.m_closestHitFraction - backOff));
        rigid.setWorldTransform(pose);
        // Moved along with the real pose, or Bullet's interpolated pose would still lie beyond the
        // surface.
        rigid.setInterpolationWorldTransform(pose);
        const btVector3 normal = sweep.m_hitNormalWorld.normalized();
        btVector3 velocity = rigid.getLinearVelocity();
        const btScalar into = velocity.dot(normal);
        // Just the part into the surface goes: velocity (3, -4, 0) against a floor with normal (0,
        // 1, 0) has into = -4 and becomes (3, 0, 0). A body already moving away keeps its
        // velocity.
        if (into < 0) rigid.setLinearVelocity(velocity - normal * into);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    // Done before the step, so its narrow phase computes contacts anew under the changed matrix.
    if (w.pairsStale) {
        ForgetAllPairs();
        w.pairsStale = false;
    }
    w.SyncStatics();
    for (size_t i = 0; i < w.bodies.size(); ++i) w.bodies[i]->BeforeStep();
    // Recorded after BeforeStep, so the sweep covers the motion of the Bullet step alone.
    w.originsBeforeStep.resize(w.bodies.size());
    for (size_t i = 0; i < w.bodies.size(); ++i)
        w.originsBeforeStep[i] = w.bodies[i]->BulletBody()->getWorldTransform().getOrigin();
    // With zero substeps Bullet advances once by exactly dt and accumulates no time of its own.
    w.stepped.stepSimulation(dt, 0, dt);
    // Ahead of AfterStep, so the bodies finish the step from the corrected pose and velocity.
    w.SweepFastBodies();
    for (Rigidbody* body : w.bodies) body->AfterStep();
    w.contacts.Collect(w.dispatcher);
    w.contacts.Compare();
    // Comes last, since listeners may destroy bodies or colliders while the loops above walk the
    // lists.
    w.contacts.Deliver();
}

}  // namespace nimbrel
