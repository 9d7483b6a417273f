/*
 * Lends out scene objects and takes them back by moving them between a free queue and a set of
 * taken ids. Init must come first; it builds the first copies, and GetObject builds another when
 * no live one is free. ReleaseObject accepts a copy only while its id is in the taken set, so one
 * copy cannot be queued twice.
 */
#include "core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace nimbrel {

void ObjectPool::Init(std::string templateName, Transform* parentTransform, int initialSize) {
    if (_initialized) {
        Log::Error("ObjectPool :: Init :: ObjectPool already initialized!");
        return;
    }
    _initialized = true;
    _template = std::move(templateName);
    _parentTransform = parentTransform;
    for (int i = 0; i < initialSize; ++i) {
        // Stops at the first failure, but the pool stays initialized and GetObject will try again.
        if (!CreateCopy()) break;
    }
}

bool ObjectPool::CreateCopy() {
    GameObject* copy = Instantiate(_template, _parentTransform.Get());
    if (!copy) return false;
    copy->SetActive(false);
    _freeInstances.emplace_back(copy);
    return true;
}

GameObject* ObjectPool::GetObject() {
    if (!_initialized) {
        Log::Error("ObjectPool :: GetObject :: ObjectPool is not initialized!");
        return nullptr;
    }
    // Copies can die with a parent that was unloaded; such entries are dropped rather than reused.
    while (!_freeInstances.empty() && !_freeInstances.front()) _freeInstances.pop_front();
    // After the loop above, the front entry is alive or the queue is empty.
    if (_freeInstances.empty() && !CreateCopy()) return nullptr;
    GameObject* copy = _freeInstances.front().Get();
    _freeInstances.pop_front();
    copy->SetActive(true);
    _takenInstances.insert(copy->InstanceId());
    return copy;
}

GameObject* ObjectPool::GetObject(Vector3 worldPosition, Quaternion worldRotation) {
    GameObject* copy = GetObject();
    if (!copy) return nullptr;
    copy->GetTransform()->SetPosition(worldPosition);
    copy->GetTransform()->SetRotation(worldRotation);
    return copy;
}

GameObject* ObjectPool::GetObject(Vector3 worldPosition, Quaternion worldRotation, Transform* parent) {
    GameObject* copy = GetObject(worldPosition, worldRotation);
    if (!copy) return nullptr;
    // Parenting comes last, so the pose set before is kept in world space.
    copy->GetTransform()->SetParent(parent, true);
    return copy;
}

void ObjectPool::ReleaseObject(GameObject* copy) {
    if (!copy) {
        Log::Error("ObjectPool :: ReleaseObject :: Null object can't be released!");
        return;
    }
    // Erasing doubles as the ownership test.
    if (_takenInstances.erase(copy->InstanceId()) == 0) return;
    copy->SetActive(false);
    // Returns the copy from a borrowed parent, whose end it would otherwise share.
    copy->GetTransform()->SetParent(_parentTransform.Get(), true);
    _freeInstances.emplace_back(copy);
}

}  // namespace nimbrel
