#pragma once
// Inactive copies of one template kept under one parent, handed out and taken back so that short-lived
// objects (UI sound sources, ghost drones) are not built and destroyed over and over. Grows by one copy when
// empty and never shrinks; the copies live as long as their parent.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

class ObjectPool {
public:
    // Once per pool; `initialSize` copies are made at once (none for 0 or less).
    void Init(std::string templateName, Transform* parentTransform, int initialSize);

    // An active copy; none (logged) before Init or when the template cannot be built.
    GameObject* GetObject();
    // Sets the world position, then the world rotation.
    GameObject* GetObject(Vector3 worldPosition, Quaternion worldRotation);
    // Then moves the copy under `parent`, keeping its world pose.
    GameObject* GetObject(Vector3 worldPosition, Quaternion worldRotation, Transform* parent);

    // Copies this pool did not hand out, or that came back already, are ignored without a word.
    void ReleaseObject(GameObject* copy);

    bool IsInitialized() const { return _initialized; }
    int FreeCount() const { return static_cast<int>(_freeInstances.size()); }
    int TakenCount() const { return static_cast<int>(_takenInstances.size()); }

private:
    bool CreateCopy();

    std::deque<Ref<GameObject>> _freeInstances;
    std::unordered_set<int64_t> _takenInstances;
    std::string _template;
    Ref<Transform> _parentTransform;
    bool _initialized = false;
};

}  // namespace nimbrel
