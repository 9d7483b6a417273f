#pragma once
// Named physics layers and the tag the system relies on.
namespace nimbrel {

struct Layers {
    static constexpr int DRONE_BODY = 8;
    static constexpr int DRONE_LIFT_OBJECT = 9;
    static constexpr int RACE_GATES = 10;
    // The settings screen's rate graphs, seen only by their own cameras.
    static constexpr int RATE_GRAPHS = 11;
    static constexpr const char* PLAYER_TAG = "Player";

    // Gives layers 8, 9 and 10 their names: "DroneBody", "DroneLiftObject", "RaceGates", "RateGraphs".
    static void Register();
};

}  // namespace nimbrel
