#pragma once
// The authoring set-up for drone icons: the default assembly standing at the origin in a bright light, and
// the authoring camera on a fixed three-quarter orbit in front of it, above its right shoulder, cleared to a
// transparent colour. The drone is read from the simulator's data root, so an authoring run points that root
// at the package being authored.
#include "engine/scene/GameObject.h"

namespace nimbrel {

class CameraMovement;
class ImageSnapperForAssembly;

class DroneIconStudio {
public:
    static constexpr float ORBIT_PITCH = -15.0f;
    static constexpr float ORBIT_HEADING = 35.0f;
    static constexpr float ORBIT_DISTANCE = 0.32f;

    // Builds the set in the active scene; the drone assembles during the call and stands ready after the
    // two frames of its staged start.
    static DroneIconStudio Build();

    GameObject* Drone = nullptr;
    CameraMovement* Orbit = nullptr;
    ImageSnapperForAssembly* Snapper = nullptr;
};

}  // namespace nimbrel
