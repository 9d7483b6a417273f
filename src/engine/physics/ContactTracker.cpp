/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks on components. The steps
 * run in the order Collect, Compare, Deliver: Collect gathers the touching collider pairs into
 * _current, Compare walks them against _previous to fill _reports and then swaps the two lists,
 * and Deliver calls the listeners. Both pair lists stay sorted and free of duplicates, which the
 * comparison depends on. Callbacks may destroy or remove colliders, so reports hold references
 * that are checked again before use.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

namespace {

bool Listens(const Component* component, bool trigger) {
    return trigger ? component->HearsTriggers() : component->HearsCollisions();
}

// Asks only what kinds of event the components hear; whether they are enabled is left to Notify,
// at the moment of delivery.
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
    // Walks by index and reads the size again each time, because a callback may add components and
    // an iterator would not survive the growth.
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
    // Looked up before the first callback, which may detach the collider and change the answer.
    Rigidbody* body = collider->AttachedRigidbody();
    GameObject* bodyObject = body ? body->GetGameObject() : nullptr;
    Notify(go, trigger, call);
    if (bodyObject && bodyObject != go && collider->IsAlive()) Notify(bodyObject, trigger, call);
}

// Pairs are stored from the side of a, so the view for b is mirrored: a normal of (0, 1, 0) and an
// impulse of (0, 5, 0) become (0, -1, 0) and (0, -5, 0). A collider without a body counts as
// having zero velocity.
Collision CollisionFor(const ContactTracker::Pair& pair, bool forA) {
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

bool Hears(const Collider* collider, bool trigger) {
    const GameObject* go = collider->GetGameObject();
    if (ObjectListens(go, trigger)) return true;
    const Rigidbody* body = collider->AttachedRigidbody();
    return body && body->GetGameObject() != go && ObjectListens(body->GetGameObject(), trigger);
}

}  // namespace

ContactTracker::ContactTracker() {
    _previous.reserve(64);
    _current.reserve(64);
    _reports.reserve(64);
}

void ContactTracker::Forget(const Collider* collider) {
    // A forgotten pair yields no exit report, and one that still touches later is reported as a
    // new enter. Erasing keeps the order of the others.
    std::erase_if(_previous, [collider](const Pair& p) { return p.a == collider || p.b == collider; });
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    _current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        // A compound body can put several collider pairs into one manifold, so the search below
        // covers just this manifold's entries; pairs split over manifolds are merged after the
        // sort.
        const size_t firstOfManifold = _current.size();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* c0 = ColliderAt(manifold->getBody0(), point.m_index0);
            Collider* c1 = ColliderAt(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1) continue;
            const bool trigger = c0->IsTrigger() || c1->IsTrigger();
            // Triggers have to touch or overlap, while solid colliders already count as in contact
            // within CONTACT_OFFSET of each other.
            if (point.getDistance() > (trigger ? 0.0f : CONTACT_OFFSET)) continue;

            // Ordering by instance id gives two colliders the same a and b in every step,
            // whichever Bullet lists first; otherwise a lasting contact could look like an exit
            // and an enter.
            const bool zeroFirst = c0->InstanceId() < c1->InstanceId();
            Collider* a = zeroFirst ? c0 : c1;
            Collider* b = zeroFirst ? c1 : c0;
            Pair* pair = nullptr;
            for (size_t i = firstOfManifold; i < _current.size(); ++i)
                if (_current[i].a == a && _current[i].b == b) pair = &_current[i];
            if (!pair) {
                pair = &_current.emplace_back();
                pair->idA = a->InstanceId();
                pair->idB = b->InstanceId();
                pair->a = a;
                pair->b = b;
                pair->trigger = trigger;
            }
            // A trigger pair is recorded with no points and no impulse.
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
    // Brings equal pairs together for the merge below and gives Compare the order it walks by.
    std::sort(_current.begin(), _current.end());
    // The same two colliders can meet in two manifolds; keep one report with the points of both.
    size_t kept = 0;
    for (size_t i = 0; i < _current.size(); ++i) {
        if (kept > 0 && _current[kept - 1].SameColliders(_current[i])) {
            Pair& into = _current[kept - 1];
            const Pair& from = _current[i];
            for (int p = 0; p < from.count && into.count < Collision::MAX_CONTACTS; ++p)
                into.points[static_cast<size_t>(into.count++)] = from.points[static_cast<size_t>(p)];
            // Added in full even when points are left out: two manifolds with 3 points each give 4
            // points and the sum of both impulses.
            into.impulse += from.impulse;
            continue;
        }
        if (kept != i) _current[kept] = _current[i];
        ++kept;
    }
    _current.resize(kept);
}

void ContactTracker::Compare() {
    _reports.clear();
    auto report = [this](Kind kind, const Pair& pair) {
        // Pairs are tracked either way; only _reports nobody would hear are skipped.
        if (Hears(pair.a, pair.trigger) || Hears(pair.b, pair.trigger))
            _reports.push_back(Report{kind, Ref<Collider>(pair.a), Ref<Collider>(pair.b), pair});
    };
    // Walks both sorted lists in step, always taking the smaller pair. With P and Q in _previous
    // and Q and R in _current, P is an exit, Q a stay and R an enter. Stays report the current
    // pair, so their points are fresh.
    size_t i = 0, j = 0;
    while (i < _previous.size() || j < _current.size()) {
        if (j == _current.size() || (i < _previous.size() && _previous[i] < _current[j])) {
            Pair gone = _previous[i++];
            gone.count = 0;
            gone.impulse = Vector3::Zero();
            report(Kind::EXIT, gone);
        } else if (i == _previous.size() || _current[j] < _previous[i]) {
            report(Kind::ENTER, _current[j++]);
        } else {
            report(Kind::STAY, _current[j++]);
            ++i;
        }
    }
    // This step's pairs become the baseline for the next; Collect clears the other list and reuses
    // its storage.
    _previous.swap(_current);
}

void ContactTracker::Deliver() {
    for (const Report& r : _reports) {
        Collider* a = r.a.Get();
        Collider* b = r.b.Get();
        // A callback earlier in the list may have removed either collider.
        if (!a || !b || !a->InWorld() || !b->InWorld()) continue;
        if (r.pair.trigger) {
            auto send = [kind = r.kind](Collider* self, Collider* other) {
                NotifyOwners(self, true, [&](Component* c) {
                    if (kind == Kind::ENTER)
                        c->OnTriggerEnter(other);
                    else if (kind == Kind::STAY)
                        c->OnTriggerStay(other);
                    else
                        c->OnTriggerExit(other);
                });
            };
            send(a, b);
            // The callbacks for a may have destroyed either collider or taken b out of the world,
            // so this is checked again before b's turn.
            if (r.a && r.b && b->InWorld()) send(b, a);
        } else {
            auto send = [kind = r.kind](Collider* self, const Collision& collision) {
                NotifyOwners(self, false, [&](Component* c) {
                    if (kind == Kind::ENTER)
                        c->OnCollisionEnter(collision);
                    else if (kind == Kind::STAY)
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
            if (toB && r.a && r.b && b->InWorld()) send(b, forB);
        }
    }
}

}  // namespace nimbrel
