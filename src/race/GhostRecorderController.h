#pragma once
// One lap's recording: a worker samples the drone's pose every 50 ms until it is told to stop (or 500 s have
// passed). A lap that ends is taken from the recorder at once, on the frame loop, so the next lap can replay
// it; a recording that ran out of time is handed to the ghost controller once its worker has ended. Either
// way the recorder goes back to its pool only after its worker has ended, and an abandoned lap is dropped.
// The samples are the job's, shared with the worker under the job's lock, so a recorder back in its pool is
// never written by a worker still finishing.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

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
    // Ends the recording and hands over the lap at once, timed `lapTime` (the lap controller's time); false
    // when nothing is being recorded.
    bool TakeRecording(float lapTime, GhostDataPerLap& lap, Destination& destination);
    void InterruptRecording();
    void StopWaitForThreadCoroutine();
    bool IsRecording() const { return _job && _job->Running.load(); }

    void SetTrackGhostController(TrackGhostController* owner) { _trackGhostController = owner; }

    void OnDisable() override;

private:
    struct Job {
        std::atomic<bool> Run{true};
        std::atomic<bool> Running{true};
        // Guards the lap below and `Taken`.
        std::mutex Lock;
        bool Taken = false;
        GhostDataPerLap Lap;
    };
    static void RecordLapFlight(Job& job, GhostPoseSnapshot& pose, const GhostClock& clock, double start);
    Routine WaitForThreadDone(std::shared_ptr<Job> job, Destination destination);

    bool _interrupted = false;
    std::shared_ptr<Job> _job;
    Destination _destination;
    RoutineHandle _waitRoutine;
    TrackGhostController* _trackGhostController = nullptr;
};

}  // namespace nimbrel
