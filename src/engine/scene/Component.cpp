/*
 * Keeps a component's enabled flag in step with the world and passes its routines to the engine's
 * scheduler with the component as their owner. On destruction the routines stop before the world
 * forgets the component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace nimbrel {

Component::~Component() {
    // A component may outlive the engine; then there is no scheduler or world left to tell.
    if (!Engine::HasCurrent()) return;
    // A routine must not outlive its owner's list.
    if (_firstRoutine) Engine::Current().Routines().StopAll(this);
    TheWorld().Forget(this);
}

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // In these states only the flag changes, and the world is not called.
    if (!_gameObject || _destroying || _pendingAwake || !_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        TheWorld().Activate(this);
    else
        TheWorld().Deactivate(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject && _gameObject->ActiveInHierarchy() && _enabledCalled;
}

bool Component::IsBeingCreated() const {
    return _enabled && !_destroying && _gameObject && _gameObject->ActiveInHierarchy() && !_enabledCalled;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().Routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle& handle) {
    Engine::Current().Routines().Stop(handle);
    // Clears the caller's handle, so it no longer refers to the stopped routine.
    handle.Reset();
}
void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(this);
}

}  // namespace nimbrel
