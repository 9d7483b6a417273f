#pragma once
// Work for the user's files, done off the frame loop one job after another on a single worker thread: a job
// queued while another runs waits for it, so two writes of one file never run into each other and the last
// one queued is the one that stays. The worker ends when the queue is empty and is joined before its owner
// goes (and before the application quits).
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Threads.h"

namespace nimbrel {

class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Enqueue(std::function<void()> job);
    // True while a job is queued or running.
    bool IsBusy() const;
    // Waits until every queued job is done.
    void Wait();

private:
    struct Queue {
        mutable std::mutex Mutex;
        std::deque<std::function<void()>> Jobs;
        bool Running = false;
    };
    static void Drain(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> _queue = std::make_shared<Queue>();
    std::shared_ptr<WorkerThread> _thread;
};

}  // namespace nimbrel
