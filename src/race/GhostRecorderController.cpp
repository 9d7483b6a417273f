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
    auto thread = std::make_shared<WorkerThread>();
    PendingWorkers::Track(thread);
    // The lap's clock starts now, on the frame loop, however late the worker gets going.
    const double start = clock->Now();
    clock->WorkerStarting();
    if (!thread->Start([job, pose, clock, start] { RecordLapFlight(*job, *pose, *clock, start); })) {
        job->Running = false;
        clock->WorkerDone();
    }
    StopWaitForThreadCoroutine();
    _waitRoutine = StartRoutine(WaitForThreadDone(job, std::move(destination)));
}

void GhostRecorderController::RecordLapFlight(Job& job, GhostPoseSnapshot& pose, const GhostClock& clock,
                                              double start) {
    GhostClock::WorkerScope done{job.Running, clock};
    std::vector<GhostDataPerFrame> samples;
    // Room for a whole 500 s lap, so the list never copies itself while it grows.
    samples.reserve(static_cast<size_t>(MAX_TIME_TO_RECORD * 1000.0f / RECORD_TIME_RATE) + 2);
    auto milliseconds = [&] { return static_cast<long long>(std::floor((clock.Now() - start) * 1000.0)); };
    double next = start;
    while (job.Run.load(std::memory_order_acquire)) {
        next += RECORD_TIME_RATE / 1000.0;
        clock.SleepUntil(next, job.Run);
        if (!job.Run.load(std::memory_order_acquire)) break;
        Vector3 position;
        Quaternion rotation;
        {
            std::lock_guard lock(pose.Lock);
            position = pose.Position;
            rotation = pose.Rotation;
        }
        const float time = static_cast<float>(milliseconds()) / 1000.0f;
        samples.emplace_back(time, position, rotation);
        if (time > MAX_TIME_TO_RECORD) {
            job.Run = false;
            break;
        }
    }
    job.Lap.LapTime = static_cast<float>(milliseconds()) / 1000.0f;
    job.Lap.DateOfCreation = DateTimeOffset::Now();
    job.Lap.Data = std::move(samples);
}

Routine GhostRecorderController::WaitForThreadDone(std::shared_ptr<Job> job, Destination destination) {
    while (job->Running.load(std::memory_order_acquire)) co_await NextFrame();
    _waitRoutine.Reset();
    if (_interrupted || job != _job) co_return;
    _job.reset();
    if (_trackGhostController) _trackGhostController->SaveRecording(this, std::move(job->Lap), destination);
}

void GhostRecorderController::StopRecording() {
    if (_job) _job->Run = false;
}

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
