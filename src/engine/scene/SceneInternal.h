#pragma once
// Scene bookkeeping owned by the engine; only the scene module and the world use it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace nimbrel {

struct SceneOperation {
    enum class Kind { LOAD, UNLOAD } kind;
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
};

struct SceneState {
    std::vector<std::unique_ptr<Scene>> loaded;  // load order
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* building = nullptr;  // the scene whose builder is running receives new roots
    std::deque<SceneOperation> pending;

    SceneState();
    ~SceneState();
    Scene* TargetForNewRoot();
    // Destroys the scene's objects at once, so its disable and destroy hooks have run when its operation is
    // done.
    void Unload(Scene* scene);
};

}  // namespace nimbrel
