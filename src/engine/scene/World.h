#pragma once
// The engine's object store: every live GameObject, the lists of components that receive frame hooks, the
// queue of components awaiting Start, construction batches and the deferred-destroy queue.
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"

namespace nimbrel {

class World {
public:
    World();
    ~World();

    void Register(GameObject* go);
    // Lifecycle transitions (called by GameObject / Component).
    void OnComponentAttached(Component* c);
    void Activate(Component* c);    // Awake if needed, then OnEnable when enabled
    void Deactivate(Component* c);  // OnDisable when it had been enabled
    void BeginConstruction() { ++_constructionDepth; }
    void EndConstruction();
    bool InConstruction() const { return _constructionDepth > 0; }

    void DestroyObject(GameObject* go);
    void DestroyComponent(Component* c);
    void DestroyObjectImmediate(GameObject* go);
    void ScheduleDestroy(GameObject* go, double atTime);
    // Drops every reference the frame lists hold to a component that is being freed.
    void Forget(Component* c);

    // Frame phases.
    void PrepareFrame();  // merge newly enabled components, run pending Start calls
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed(double now);

    // Destroys everything (engine shutdown).
    void Clear();
    size_t ObjectCount() const { return _objects.size(); }
    const std::vector<GameObject*>& Objects() const { return _objects; }

private:
    struct List {
        std::vector<Component*> items;
        std::vector<Component*> pending;
        bool hasHoles = false;
        void Add(Component* c) { pending.push_back(c); }
        void Remove(Component* c);
        void Merge();
    };
    void Unregister(GameObject* go);
    void MarkSubtreeDestroyed(GameObject* go);
    void DeleteSubtree(GameObject* go);
    void RunStarts();

    std::vector<GameObject*> _objects;
    List _fixedUpdate, _update, _lateUpdate;
    std::vector<Component*> _startQueue;
    std::vector<Component*> _pendingAwake;
    std::vector<GameObject*> _destroyedObjects;
    std::vector<Component*> _destroyedComponents;
    struct Delayed {
        Ref<GameObject> object;
        double time;
    };
    std::vector<Delayed> _delayed;
    int _constructionDepth = 0;
    uint64_t _nextSequence = 1;
};

World& TheWorld();

}  // namespace nimbrel
