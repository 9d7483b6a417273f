#pragma once
// The race controllers and the parents of a track's gates. They live under the persistent track manager, so a
// track outlives the map scene it was built in until its teardown after the unload.
namespace nimbrel {

class TrackGeneratorController;
class TrackGhostController;
class TrackHighscoreController;
class TrackLapController;
class TrackLineController;
class TrackManager;
class Transform;

struct RaceControllers {
    TrackGeneratorController* Generator = nullptr;
    TrackLapController* Lap = nullptr;
    TrackHighscoreController* Highscore = nullptr;
    TrackGhostController* Ghost = nullptr;
    TrackLineController* Line = nullptr;
};

struct RaceContent {
    // Width of the racing line in metres.
    static constexpr float LINE_WIDTH = 0.15f;
    static constexpr const char* RACING_LINE_SHADER = "Nimbrel/RacingLine";

    // The controllers wired to each other, under `parent`; the gate parents at identity, so a track file's
    // local poses are world poses.
    static RaceControllers CreateRaceControllers(Transform* parent);
    // The persistent track manager with the controllers under it.
    static TrackManager* CreateTrackManager();
    // The ghost drone's look (no colliders, two trails) and the empty pool object.
    static void RegisterTemplates();

    static constexpr const char* GHOST_DRONE = "GhostDrone";
    static constexpr const char* EMPTY_POOL_OBJECT = "EmptyPoolObject";
};

}  // namespace nimbrel
