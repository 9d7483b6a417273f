#pragma once
// One lap's recording: a worker samples the drone's pose every 50 ms until it is told to stop (or 500 s have
// passed); once it has ended, the recording is handed to the ghost controller to be saved, unless it was
// abandoned. The worker owns what it writes, so a recorder back in its pool is never written by a worker
// still finishing an abandoned lap.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Threads.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "race/GhostDataPerLap.h"

namespace nimbrel {

class GhostClock;
class TrackGhostController;
struct GhostPoseSnapshot;

class GhostRecorderController : public Component {
public:
    static constexpr float MAX_TIME_TO_RECORD = 500.0f;
    static constexpr int RECORD_TIME_RATE = 50;

    // Where the finished lap goes: the files of the track it was flown on, fixed when the recording starts.
    struct Destination {
        std::string Directory;
        std::string Path;
        unsigned Generation = 0;
    };

    void StartRecording(std::shared_ptr<GhostPoseSnapshot> pose, std::shared_ptr<const GhostClock> clock,
                        Destination destination);
    void StopRecording();
    void InterruptRecording();
    void StopWaitForThreadCoroutine();
    bool IsRecording() const { return _job && _job->Running.load(); }

    void SetTrackGhostController(TrackGhostController* owner) { _trackGhostController = owner; }

    void OnDisable() override;

private:
    struct Job {
        std::atomic<bool> Run{true};
        std::atomic<bool> Running{true};
        GhostDataPerLap Lap;
    };
    static void RecordLapFlight(Job& job, GhostPoseSnapshot& pose, const GhostClock& clock, double start);
    Routine WaitForThreadDone(std::shared_ptr<Job> job, Destination destination);

    bool _interrupted = false;
    std::shared_ptr<Job> _job;
    RoutineHandle _waitRoutine;
    TrackGhostController* _trackGhostController = nullptr;
};

}  // namespace nimbrel
