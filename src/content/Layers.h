#pragma once
// Named physics layers and the tag the system relies on.
namespace nimbrel {

struct Layers {
    static constexpr int DRONE_BODY = 8;
    static constexpr int DRONE_LIFT_OBJECT = 9;
    static constexpr int RACE_GATES = 10;
    // The settings screen's rate graphs, seen only by their own cameras.
    static constexpr int RATE_GRAPHS = 11;
    // The menu backdrop's drifting particles, seen only by their own camera.
    static constexpr int MENU_PARTICLES = 12;
    static constexpr const char* PLAYER_TAG = "Player";

    // Gives layers 8 to 12 their names: "DroneBody", "DroneLiftObject", "RaceGates", "RateGraphs",
    // "MenuParticles".
    static void Register();
};

}  // namespace nimbrel
