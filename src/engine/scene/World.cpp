/*
 * Owns the life of objects and components from attachment to deletion, and runs the frame hooks in
 * between. Activate wakes and enables a component, puts it in the pending lists of the hooks it
 * has and queues its Start; PrepareFrame runs the starts and merges the pending entries, and the
 * Run methods walk the result. Destruction has two steps: the Destroy calls disable, detach and
 * mark, and FlushDestroyed later runs OnDestroy and frees the memory. Since callbacks can change
 * nearly all of this while it is being walked, running lists get null holes instead of erasures,
 * and queues are swapped out or walked by index.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneInternal.h"

namespace nimbrel {

World& TheWorld() {
    return Engine::Current().GetWorld();
}

World::World() {
    _objects.reserve(1024);
    _startQueue.reserve(256);
}

World::~World() {
    // Clear reaches the routine scheduler through Engine::Current(), so the engine must still be
    // usable at this point.
    Clear();
}

// Writes null instead of erasing because RunList may be walking items by index right now; an erase
// would shift a component past the loop. The pending list is not walked while callbacks run, so it
// can shrink at once.
void World::List::Remove(Component* c) {
    for (auto& item : items)
        if (item == c) {
            item = nullptr;
            hasHoles = true;
        }
    std::erase(pending, c);
}

void World::List::Merge() {
    // Holes go first, since the comparison below dereferences the entries it visits.
    if (hasHoles) {
        std::erase(items, nullptr);
        hasHoles = false;
    }
    if (pending.empty()) return;
    for (Component* c : pending) {
        // Keep the list ordered by execution order, then by creation.
        auto at = std::upper_bound(items.begin(), items.end(), c, [](const Component* a, const Component* b) {
            // The binary search needs items to be sorted already, so a component's execution order
            // must not change while it is listed. With entries (order 0, sequence 2) and (order 0,
            // sequence 9), a new (order 0, sequence 5) lands between them.
            return a->_executionOrder != b->_executionOrder ? a->_executionOrder < b->_executionOrder
                                                            : a->_sequence < b->_sequence;
        });
        items.insert(at, c);
    }
    pending.clear();
}

void World::Register(GameObject* go) {
    go->_worldIndex = _objects.size();
    _objects.push_back(go);
}

// Fills the gap with the last object, so removal takes constant time but _objects keeps no order.
// The check makes the call harmless for an object that is not listed under its index.
void World::Unregister(GameObject* go) {
    size_t i = go->_worldIndex;
    if (i < _objects.size() && _objects[i] == go) {
        _objects[i] = _objects.back();
        _objects[i]->_worldIndex = i;
        _objects.pop_back();
    }
}

void World::OnComponentAttached(Component* c) {
    // Numbered on attachment, not on Awake, so waiting for a construction batch does not change
    // the order.
    c->_sequence = _nextSequence++;
    if (InConstruction()) {
        c->_pendingAwake = true;
        _pendingAwake.push_back(c);
        return;
    }
    Activate(c);
}

void World::EndConstruction() {
    // Only the outermost construction wakes components, when its objects are complete.
    if (--_constructionDepth > 0) return;
    while (!_pendingAwake.empty()) {
        std::vector<Component*> batch;
        batch.swap(_pendingAwake);
        // Activate returns early while this flag is set. Clearing it for the whole batch first
        // lets one component's Awake activate another that comes later in the batch.
        for (Component* c : batch)
            if (c) c->_pendingAwake = false;
        for (Component* c : batch)
            if (c && !c->_destroying) Activate(c);
    }
}

void World::Activate(Component* c) {
    // The component's own enabled flag is not tested here, so a disabled component on an active
    // object still gets Awake.
    if (c->_destroying || c->_pendingAwake || !c->_gameObject->ActiveInHierarchy()) return;
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
        if (c->_destroying) return;
    }
    // Tested again because Awake may have disabled the component, deactivated its object or
    // already enabled it through a nested call.
    if (!c->_enabled || c->_enabledCalled || !c->_gameObject->ActiveInHierarchy()) return;
    // Set before OnEnable, so a nested Activate does not enable twice and a Deactivate from inside
    // the callback takes effect.
    c->_enabledCalled = true;
    if (c->_callbacks & detail::FIXED_UPDATE) _fixedUpdate.Add(c);
    if (c->_callbacks & detail::UPDATE) _update.Add(c);
    if (c->_callbacks & detail::LATE_UPDATE) _lateUpdate.Add(c);
    if (!c->_started) _startQueue.push_back(c);
    c->OnEnable();
    Engine::Current().Routines().OnOwnerEnabled(c);
}

void World::Deactivate(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    _fixedUpdate.Remove(c);
    _update.Remove(c);
    _lateUpdate.Remove(c);
    c->OnDisable();
    // Stopping after OnDisable also ends routines which that callback started.
    Engine::Current().Routines().StopAll(c);
}

void World::MarkSubtreeDestroyed(GameObject* go) {
    go->_destroying = true;
    for (auto& c : go->_components) {
        c->_destroying = true;
        Engine::Current().Routines().StopAll(c.get());
        c->MarkDestroyed();
    }
    go->MarkDestroyed();
    for (Transform* child : go->_transform->_children) MarkSubtreeDestroyed(child->GetGameObject());
}

void World::DestroyObject(GameObject* go) {
    if (!go || go->_destroying) return;
    // Disable callbacks run while the object is still in place, so listeners can unsubscribe.
    go->UpdateActiveInHierarchy(false);
    // A disable callback may have destroyed this object already; going on would queue it twice.
    if (go->_destroying) return;
    go->_transform->DetachFromParent();
    MarkSubtreeDestroyed(go);
    _destroyedObjects.push_back(go);
}

void World::DestroyComponent(Component* c) {
    if (!c || c->_destroying) return;
    // The other methods here use an object's _transform without a null check, so it has to live as
    // long as the object.
    if (dynamic_cast<Transform*>(c)) {
        Log::Warning("Destroy :: a Transform cannot be removed from its GameObject");
        return;
    }
    Deactivate(c);
    c->_destroying = true;
    Engine::Current().Routines().StopAll(c);
    c->MarkDestroyed();
    _destroyedComponents.push_back(c);
}

void World::DestroyObjectImmediate(GameObject* go) {
    if (!go) return;
    if (!go->_destroying) DestroyObject(go);
    // A child of a destroyed object is marked but not queued itself, so nothing is found for it
    // here; it is freed along with the root of its subtree.
    auto it = std::find(_destroyedObjects.begin(), _destroyedObjects.end(), go);
    if (it != _destroyedObjects.end()) {
        _destroyedObjects.erase(it);
        DeleteSubtree(go);
    }
}

// Only records the request, which takes effect in the first FlushDestroyed whose time has reached
// atTime.
void World::ScheduleDestroy(GameObject* go, double atTime) {
    _delayed.push_back({Ref<GameObject>(go), atTime});
}

// Frees children before the object's own OnDestroy runs, so that callback finds an empty child
// list. Components that never got Awake get no OnDestroy either.
void World::DeleteSubtree(GameObject* go) {
    for (Transform* child : go->_transform->_children) {
        child->_parent = nullptr;
        DeleteSubtree(child->GetGameObject());
    }
    go->_transform->_children.clear();
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        if (c->_awoken) c->OnDestroy();
    }
    Unregister(go);
    delete go;
}

void World::FlushDestroyed(double now) {
    if (!_delayed.empty()) {
        for (auto& d : _delayed)
            if (d.object && d.time <= now) DestroyObject(d.object.Get());
        std::erase_if(_delayed, [](const Delayed& d) { return !d.object; });
    }
    // Repeats because an OnDestroy may destroy more. Components go before objects: deleting an
    // object frees its components too, and the pointers in the component queue would then dangle.
    while (!_destroyedComponents.empty() || !_destroyedObjects.empty()) {
        std::vector<Component*> components;
        components.swap(_destroyedComponents);
        for (Component* c : components) {
            if (c->_awoken) c->OnDestroy();
            GameObject* owner = c->_gameObject;
            auto& list = owner->_components;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<GameObject*> objects;
        objects.swap(_destroyedObjects);
        for (GameObject* go : objects) DeleteSubtree(go);
    }
}

void World::Forget(Component* c) {
    _fixedUpdate.Remove(c);
    _update.Remove(c);
    _lateUpdate.Remove(c);
    // Nulled in place, so the index that RunStarts holds into the queue stays right.
    std::replace(_startQueue.begin(), _startQueue.end(), c, static_cast<Component*>(nullptr));
    std::replace(_pendingAwake.begin(), _pendingAwake.end(), c, static_cast<Component*>(nullptr));
}

void World::RunStarts() {
    // Start may enable or create more components; they start in the same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        // A component disabled since it was queued is dropped here; Activate queues it again
        // later, because _started is still false.
        if (!c || c->_started || !c->_enabledCalled || c->_destroying) continue;
        c->_started = true;
        c->Start();
    }
    _startQueue.clear();
}

void World::PrepareFrame() {
    // Starts run before the merge, so a component enabled by a Start gets its hooks in this same
    // frame.
    RunStarts();
    _fixedUpdate.Merge();
    _update.Merge();
    _lateUpdate.Merge();
}

namespace {
template <class F>
void RunList(std::vector<Component*>& items, F call) {
    // Components enabled during the pass wait for the next frame (they are pending, not in items).
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (c && c->IsActiveAndEnabled()) call(c);
    }
}
}  // namespace

void World::RunFixedUpdate() {
    RunList(_fixedUpdate.items, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
    RunList(_update.items, [](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
    RunList(_lateUpdate.items, [](Component* c) { c->LateUpdate(); });
}

void World::Clear() {
    FlushDestroyed(0);
    while (!_objects.empty()) {
        // Climbs to the root so that whole hierarchies go at once. The outer loop also catches
        // objects created by callbacks during the teardown.
        GameObject* root = _objects.back();
        while (root->_transform->_parent) root = root->_transform->_parent->GetGameObject();
        DestroyObject(root);
        FlushDestroyed(0);
    }
}

}  // namespace nimbrel
