#pragma once
// Template bodies of ExecuteEvents (included by EventSystem.h).
#include "engine/scene/GameObject.h"

namespace nimbrel {

template <class I>
bool ExecuteEvents::CanHandle(GameObject* object) {
    if (!object || !object->IsAlive()) return false;
    for (auto& c : object->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

template <class I, class Fn>
bool ExecuteEvents::Execute(GameObject* object, Fn fn) {
    if (!object || !object->IsAlive()) return false;
    Ref<GameObject> keep(object);
    bool handled = false;
    // Index loop and weak reference: a handler may add components or destroy the object.
    for (size_t i = 0; keep && i < object->Components().size(); ++i) {
        Component* c = object->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(c)) {
            fn(*handler);
            handled = true;
        }
    }
    return handled;
}

template <class I>
GameObject* ExecuteEvents::GetEventHandler(GameObject* object) {
    for (GameObject* go = object; go;) {
        if (CanHandle<I>(go)) return go;
        Transform* parent = go->GetTransform()->Parent();
        go = parent ? parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

template <class I, class Fn>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* object, Fn fn) {
    GameObject* handler = GetEventHandler<I>(object);
    if (handler) Execute<I>(handler, fn);
    return handler;
}

}  // namespace nimbrel
