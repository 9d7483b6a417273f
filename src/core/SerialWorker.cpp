#include "core/SerialWorker.h"

#include "engine/core/Log.h"

namespace nimbrel {

SerialWorker::SerialWorker() = default;

SerialWorker::~SerialWorker() {
    Wait();
}

void SerialWorker::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_queue->Mutex);
        _queue->Jobs.push_back(std::move(job));
        if (_queue->Running) return;
        _queue->Running = true;
    }
    // The previous worker has emptied the queue and is ending (or has ended): wait for it, then start anew.
    if (_thread) _thread->Join();
    _thread = std::make_shared<WorkerThread>();
    PendingWorkers::Track(_thread);
    std::shared_ptr<Queue> queue = _queue;
    _thread->Start([queue] { Drain(queue); });
}

void SerialWorker::Drain(const std::shared_ptr<Queue>& queue) {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(queue->Mutex);
            if (queue->Jobs.empty()) {
                queue->Running = false;
                return;
            }
            job = std::move(queue->Jobs.front());
            queue->Jobs.pop_front();
        }
        // A failing job must not leave the queue marked as running for good.
        try {
            job();
        } catch (...) {
            Log::Error("SerialWorker :: a background job failed");
        }
    }
}

bool SerialWorker::IsBusy() const {
    std::lock_guard lock(_queue->Mutex);
    return _queue->Running;
}

void SerialWorker::Wait() {
    if (_thread) _thread->Join();
}

}  // namespace nimbrel
