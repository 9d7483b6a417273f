#pragma once
// The drone's voice beyond its motors' own loops: the map's band and whine drivers with their looping
// sources, and the manoeuvre noise carried by the drone itself.
namespace nimbrel {

class GameObject;
class Transform;

struct DroneSounds {
    // The three throttle bands and the angular whine, heard through the drone's mixer while a map is loaded.
    static GameObject* CreateSoundDrivers(Transform* parent);
    // A direct child of the drone's root with the noise that follows the drone's angular acceleration.
    static GameObject* AddManoeuvreNoise(GameObject& droneRoot);
};

}  // namespace nimbrel
