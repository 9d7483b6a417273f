#pragma once
// The race controllers and the parents of a track's gates. They live under the persistent track manager, so a
// track outlives the map scene it was built in until its teardown after the unload.
namespace nimbrel {

class TrackGeneratorController;
class TrackLapController;
class Transform;

struct RaceControllers {
    TrackGeneratorController* Generator = nullptr;
    TrackLapController* Lap = nullptr;
};

struct RaceContent {
    // Width of the racing line in metres.
    static constexpr float LINE_WIDTH = 0.15f;

    // The controllers wired to each other, under `parent`; the gate parents at identity, so a track file's
    // local poses are world poses.
    static RaceControllers CreateRaceControllers(Transform* parent);
};

}  // namespace nimbrel
