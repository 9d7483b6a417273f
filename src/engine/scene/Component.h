#pragma once
// Base of everything attached to a GameObject. The engine calls the virtual hooks below in the lifecycle
// order: Awake (on creation, or first activation) → OnEnable → Start (before the first update) → FixedUpdate
// / Update / LateUpdate → OnDisable → OnDestroy. Only hooks a class overrides are scheduled.
#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class GameObject;
class Transform;
class Collider;
struct Collision;

namespace detail {
enum CallbackBits : uint8_t {
    FIXED_UPDATE = 1,
    UPDATE = 2,
    LATE_UPDATE = 4,
    TRIGGER_HOOKS = 8,
    COLLISION_HOOKS = 16
};
}

class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }
    // Enabled on an active object, with its enable still to come: the component is being created.
    bool IsBeingCreated() const;

    // Starts a routine owned by this component; it runs synchronously up to its first wait. Started while the
    // component is being created, it takes that first step right after the component's enable.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics hooks, delivered to the components of the collider's object (and of its rigid body's object).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Whether the class overrides any trigger or collision hook: the physics world reports only to listeners.
    bool HearsTriggers() const { return _callbacks & detail::TRIGGER_HOOKS; }
    bool HearsCollisions() const { return _callbacks & detail::COLLISION_HOOKS; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _pendingAwake = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroying = false;
    uint8_t _callbacks = 0;
    int _executionOrder = 0;
    uint64_t _sequence = 0;
    // This component's running routines, oldest first.
    RoutineState* _firstRoutine = nullptr;
    RoutineState* _lastRoutine = nullptr;
};

namespace detail {
// Which frame and physics hooks does T override? Inherited member pointers keep Component as their class.
template <class T>
constexpr uint8_t CallbacksOf() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= FIXED_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= LATE_UPDATE;
    using TriggerHook = void (Component::*)(Collider*);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>)
        bits |= TRIGGER_HOOKS;
    using CollisionHook = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>)
        bits |= COLLISION_HOOKS;
    return bits;
}
// A class may set its place in the update order with `static constexpr int EXECUTION_ORDER`.
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::EXECUTION_ORDER; })
        return T::EXECUTION_ORDER;
    else
        return 0;
}
}  // namespace detail

}  // namespace nimbrel
