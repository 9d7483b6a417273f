#pragma once
// The physics layers the flight code finds by name. The content gives the layers these names when it sets
// them up, so a layer renamed here is renamed everywhere.
namespace nimbrel {

struct DroneLayerNames {
    // Every drone part and its direct children; the ground-effect rays look through it.
    static constexpr const char* DRONE_BODY = "DroneBody";
    // The drone's lift plate; collides with nothing.
    static constexpr const char* DRONE_LIFT_OBJECT = "DroneLiftObject";
    static constexpr const char* RACE_GATES = "RaceGates";
};

}  // namespace nimbrel
