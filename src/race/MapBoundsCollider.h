#pragma once
// One wall, the roof or the floor of a map's bounds: a trigger box that reports the drone's first touch.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class MapBoundsCollider : public Component {
public:
    // What the box is; the distance check leaves the floor out (the drone always flies near it).
    enum class Role { WALL, ROOF, FLOOR };

    Event<> OnDroneEnter;

    Role BoundsRole() const { return _role; }
    void SetRole(Role role) { _role = role; }
    // Something is inside the box since its first touch.
    bool DroneInside() const { return _droneInside; }

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    Role _role = Role::WALL;
    bool _droneInside = false;
};

}  // namespace nimbrel
