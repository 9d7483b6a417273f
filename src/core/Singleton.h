#pragma once
// Base of every manager: one live instance per type, found lazily in the loaded scenes, set up exactly once,
// and kept across scene changes. A later duplicate removes its own component when created.
#include <string>
#include <typeinfo>

#include "engine/scene/Scene.h"

namespace nimbrel {

template <class T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (T* registered = _instance.Get()) return registered;
        // A search visits every object in every loaded scene; while no manager of this type exists, readers
        // asking every frame would repeat it for nothing.
        if (_missing) return nullptr;
        T* found = FindObjectOfType<T>(true);
        if (!found) {
            _missing = true;
            return nullptr;
        }
        _instance = found;
        found->InitializeOnce();
        return found;
    }

    // Creation: register, or remove this duplicate before it receives any other hook.
    void Awake() final {
        T* self = static_cast<T*>(this);
        T* registered = _instance.Get();
        if (registered == self) return;
        if (registered) {
            _duplicate = true;
            Destroy(this);
            return;
        }
        _instance = self;
        InitializeOnce();
        OnManagerAwake();
    }

    void OnDestroy() final {
        if (_duplicate) return;
        OnManagerDestroy();
        // By now a Ref to this object reads as none; a search since the destroy may have registered a
        // survivor.
        if (_registered && !_instance) {
            Cleanup();
            _instance.Reset();
            _isInitialized = false;
        }
        _registered = false;
    }

protected:
    // Every manager of this type, active or not, comes through here before any search could find it; a miss
    // remembered until now no longer holds.
    Singleton() { _missing = false; }

    // One-time set-up; overrides call the base first.
    virtual void Initialize() { SceneManager::DontDestroyOnLoad(GetGameObject()); }
    virtual void Cleanup() {}
    // Managers' own creation and destruction hooks.
    virtual void OnManagerAwake() {}
    virtual void OnManagerDestroy() {}

    bool _isInitialized = false;

private:
    void InitializeOnce() {
        _registered = true;
        if (_isInitialized) return;
        _isInitialized = true;
        Initialize();
    }

    static inline Ref<T> _instance;
    static inline bool _missing = false;
    // A destroyed object's Ref already reads as none; remember that this one was the registered instance.
    bool _registered = false;
    bool _duplicate = false;
};

}  // namespace nimbrel
