#pragma once
// Base of every drone part. The assembler runs the staged start (OnAwake, then OnStart a frame later); the
// flight model calls OnUpdate per frame and Refresh per physics step for the parts that need them.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

class RealDronePhysic;

class Module : public Component {
public:
    bool ConsoleWrite = false;
    std::string Name;
    // Grams.
    float Weight = 0;
    RealDronePhysic* Drone = nullptr;

    virtual void OnAwake() {}
    // Puts the part's own object and its direct children on "DroneBody", which the ground-effect rays ignore.
    virtual void OnStart();
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void Refresh(float /*deltaTime*/) {}

    // The module of kind T on a mounted part; none where no part is mounted or it is of another kind.
    template <class T>
    static T* OnPart(Transform* part) {
        return part ? part->GetGameObject()->GetComponent<T>() : nullptr;
    }

    // False once a file the part needs could not be read; the assembler then leaves the drone inert.
    bool IsUsable() const { return !_failed; }

protected:
    void MarkFailed() { _failed = true; }

private:
    bool _failed = false;
};

}  // namespace nimbrel
