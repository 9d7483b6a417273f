#pragma once
// The first race: at PILOT the training track gives way to the race track "Training Race Map" on the same
// map, and finishing its race ends the lesson. The lessons after it fly on the race track; the routine that
// would put the training track back lives on the lesson and so ends with it, unless this is the last lesson,
// and even then it never starts a load that the end of the flight would tear down.
#include "training/TrainingBase.h"

namespace nimbrel {

class RaceTrackTraining : public TrainingBase {
public:
    static constexpr const char* RACE_TRACK_NAME = "Training Race Map";
    static constexpr const char* TRAINING_TRACK_NAME = "Training";

    void OnRaceFinished();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPilotState() override;
    void OnDestroyState() override;

private:
    // Waits for any running load before the loaded track is destroyed and the next one generated.
    Routine ReplaceTrackRoutine(std::string trackName);
    Routine DestroyTrackCoroutine();

    Event<>* _raceFinished = nullptr;
    RoutineHandle _trackSwap;
};

}  // namespace nimbrel
