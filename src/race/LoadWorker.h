#pragma once
// A race file read off the frame loop: the frame loop polls the job's `Running` flag, and so that poll always
// ends, the flag reads false once the read has returned, however it ended, or at once when no thread started.
#include <atomic>
#include <memory>
#include <utility>

#include "engine/core/Threads.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

// False when the thread could not start (the job then reads as done, with nothing read).
template <typename Job, typename Read>
bool StartLoadWorker(WorkerThread& thread, std::shared_ptr<Job> job, Read read) {
    // A finished earlier load still holds its thread until joined.
    thread.Join();
    const bool started = thread.Start([job, read = std::move(read)] {
        struct ClearRunning {
            std::atomic<bool>& Running;
            ~ClearRunning() { Running.store(false, std::memory_order_release); }
        } clear{job->Running};
        read(*job);
    });
    if (!started) job->Running = false;
    return started;
}

// A routine's wait for the job's worker: it resumes in the first frame after the one it began in whose
// routine pass finds the read returned, with the worker joined. Never in its own frame, even for a read that
// ended at once, so whatever the caller builds after starting the load stands before the load is used.
template <typename Job>
WaitUntil WaitForLoadWorker(WorkerThread& thread, std::shared_ptr<Job> job) {
    return WaitUntil([&thread, job = std::move(job), begun = Time::FrameCount()] {
        if (Time::FrameCount() == begun || job->Running.load(std::memory_order_acquire)) return false;
        thread.Join();
        return true;
    });
}

}  // namespace nimbrel
