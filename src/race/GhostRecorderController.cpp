/*
 * StartRecording starts a worker that samples the pose into a Job, and a routine that waits for
 * that worker to end. The lap leaves in one of two ways: TakeRecording moves the samples out at
 * once and marks the job Taken, or the waiting routine passes the finished lap to SaveRecording.
 * For a taken lap the routine only releases the recorder to its pool. Run asks the worker to stop;
 * Running tells that it has.
 */
#include "race/GhostRecorderController.h"

#include <cmath>

#include "race/GhostClock.h"
#include "race/GhostShared.h"
#include "race/TrackGhostController.h"

namespace nimbrel {

void GhostRecorderController::StartRecording(std::shared_ptr<GhostPoseSnapshot> pose,
                                             std::shared_ptr<const GhostClock> clock,
                                             Destination destination) {
    _interrupted = false;
    // A worker of an abandoned lap may still be finishing; it keeps its own job and ends by itself.
    if (_job) _job->Run = false;
    auto job = std::make_shared<Job>();
    _job = job;
    // The lap's clock starts now, on the frame loop.
    GhostClock::StartWorker(clock, job->Running, [job, pose, clock](double start) {
        RecordLapFlight(*job, *pose, *clock, start);
    });
    StopWaitForThreadCoroutine();
    _destination = destination;
    _waitRoutine = StartRoutine(WaitForThreadDone(job, std::move(destination)));
}

void GhostRecorderController::RecordLapFlight(Job& job, GhostPoseSnapshot& pose, const GhostClock& clock,
                                              double start) {
    // Declared first and so destroyed last: the lap is complete and its lock released before
    // Running reads false.
    GhostClock::WorkerScope done{job.Running, clock};
    {
        std::lock_guard lock(job.Lock);
        // Room for a whole 500 s lap, so the list never copies itself while it grows.
        job.Lap.Data.reserve(static_cast<size_t>(MAX_TIME_TO_RECORD * 1000.0f / RECORD_TIME_RATE) + 2);
    }
    auto milliseconds = [&] { return static_cast<long long>(std::floor((clock.Now() - start) * 1000.0)); };
    double next = start;
    while (job.Run.load(std::memory_order_acquire)) {
        // Stepping from the previous deadline rather than the current time avoids drift: a sample
        // woken at 0.053 s is stamped 0.053, and the next is still due at 0.100.
        next += RECORD_TIME_RATE / 1000.0;
        clock.SleepUntil(next, job.Run);
        // The wait also returns when Run is cleared, and that early wake must not add a sample.
        if (!job.Run.load(std::memory_order_acquire)) break;
        Vector3 position;
        Quaternion rotation;
        {
            std::lock_guard lock(pose.Lock);
            position = pose.Position;
            rotation = pose.Rotation;
        }
        const float time = static_cast<float>(milliseconds()) / 1000.0f;
        std::lock_guard lock(job.Lock);
        // Once taken, the list has been moved out, so nothing more may be added to it.
        if (job.Taken) break;
        job.Lap.Data.emplace_back(time, position, rotation);
        if (time > MAX_TIME_TO_RECORD) {
            job.Run = false;
            break;
        }
    }
    std::lock_guard lock(job.Lock);
    if (job.Taken) return;
    job.Lap.LapTime = static_cast<float>(milliseconds()) / 1000.0f;
    job.Lap.DateOfCreation = DateTimeOffset::Now();
}

Routine GhostRecorderController::WaitForThreadDone(std::shared_ptr<Job> job, Destination destination) {
    while (job->Running.load(std::memory_order_acquire)) co_await NextFrame();
    // Cleared before the recorder is handed back, so an OnDisable that follows does not see a wait
    // still running.
    _waitRoutine.Reset();
    // Another job here means a newer recording owns this recorder, which must not be released or
    // saved for the old one.
    if (job != _job) co_return;
    _job.reset();
    if (!_trackGhostController) co_return;
    bool taken = false;
    {
        std::lock_guard lock(job->Lock);
        taken = job->Taken;
    }
    if (_interrupted || taken) {
        _trackGhostController->ReleasePoolObject(GetGameObject());
        co_return;
    }
    _trackGhostController->SaveRecording(this, std::move(job->Lap), destination);
}

// Works until the waiting routine clears _job, so a lap whose worker has just ended can still be
// taken, but only once. The caller's lapTime replaces the recorder's own time.
bool GhostRecorderController::TakeRecording(float lapTime, GhostDataPerLap& lap, Destination& destination) {
    if (!_job || _interrupted) return false;
    std::lock_guard lock(_job->Lock);
    if (_job->Taken) return false;
    _job->Taken = true;
    _job->Run = false;
    lap.Data = std::move(_job->Lap.Data);
    lap.LapTime = lapTime;
    lap.DateOfCreation = DateTimeOffset::Now();
    destination = _destination;
    return true;
}

void GhostRecorderController::StopRecording() {
    if (_job) _job->Run = false;
}

// With the waiting routine stopped, the recorder neither saves the lap nor releases itself;
// returning it to the pool is left to the caller.
void GhostRecorderController::InterruptRecording() {
    _interrupted = true;
    if (_job) _job->Run = false;
    StopWaitForThreadCoroutine();
}

void GhostRecorderController::StopWaitForThreadCoroutine() {
    if (_waitRoutine.IsRunning()) StopRoutine(_waitRoutine);
    _waitRoutine.Reset();
}

void GhostRecorderController::OnDisable() {
    // Back in the pool or gone: a lap still running is dropped.
    if (_waitRoutine.IsRunning()) {
        _interrupted = true;
        if (_job) _job->Run = false;
    }
}

}  // namespace nimbrel
