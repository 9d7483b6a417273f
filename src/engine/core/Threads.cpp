/*
 * Measures elapsed time and runs background functions that have to be joined. A WorkerThread goes
 * through Start and then Join before it can start again, with its thread, mutex and running flag
 * in one heap-held State. PendingWorkers keeps shared references to workers behind its own mutex,
 * and JoinAll waits for them; joins are done outside that mutex.
 */
#include "engine/core/Threads.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace nimbrel {

void Stopwatch::Start() {
    // A second Start keeps the first starting point, so no time is lost.
    if (_running) return;
    _startedAt = Clock::now();
    _running = true;
}

void Stopwatch::Stop() {
    if (!_running) return;
    _accumulated += Clock::now() - _startedAt;
    _running = false;
}

void Stopwatch::Reset() {
    _accumulated = {};
    _running = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

long long Stopwatch::ElapsedMilliseconds() const {
    Clock::duration elapsed = _accumulated;
    if (_running) elapsed += Clock::now() - _startedAt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void SleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

WorkerThread& WorkerThread::operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
        // The old thread must be joined before its state is freed: it still writes to Running, and
        // destroying a joinable std::thread ends the process.
        Join();
        _state = std::move(other._state);
    }
    return *this;
}

WorkerThread::~WorkerThread() {
    Join();
}

bool WorkerThread::Start(std::function<void()> work) {
    // A moved-from worker has no state and gets a new one here.
    if (!_state) _state = std::make_unique<State>();
    std::lock_guard lock(_state->JoinMutex);
    // A thread stays joinable after its function has returned, so IsRunning being false is not
    // enough to start again.
    if (_state->Thread.joinable()) {
        Log::Error("WorkerThread :: Start :: the previous work has not been joined");
        return false;
    }
    State* state = _state.get();
    // Set before the thread exists, so that it cannot overwrite the false written by work that
    // finishes at once.
    state->Running = true;
    state->Thread = std::thread([work = std::move(work), state] {
        // An escaping exception would end the whole process; a failed save must not take the game with it.
        try {
            if (work) work();
        } catch (...) {
            Log::CurrentException("WorkerThread :: Start :: the work failed", ": ");
        }
        state->Running = false;
    });
    return true;
}

void WorkerThread::Join() {
    if (!_state) return;
    // A second caller waits here until the first has joined, then finds nothing left to join.
    std::lock_guard lock(_state->JoinMutex);
    if (!_state->Thread.joinable()) return;
    if (_state->Thread.get_id() == std::this_thread::get_id()) {
        Log::Error("WorkerThread :: Join :: a worker cannot join itself");
        return;
    }
    _state->Thread.join();
}

namespace {
std::mutex& PendingMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<std::shared_ptr<WorkerThread>>& PendingList() {
    static std::vector<std::shared_ptr<WorkerThread>> workers;
    return workers;
}
}  // namespace

// Start the worker before tracking it: one that is not running counts as finished and is dropped
// by the next Track.
void PendingWorkers::Track(std::shared_ptr<WorkerThread> worker) {
    if (!worker) return;
    // Released outside the lock: dropping the last reference joins, which must not happen under the mutex.
    std::vector<std::shared_ptr<WorkerThread>> finished;
    {
        std::lock_guard lock(PendingMutex());
        auto& workers = PendingList();
        // Finished workers leave the list here so it does not grow over a long session.
        auto done = std::stable_partition(workers.begin(), workers.end(),
                                          [](const auto& w) { return w->IsRunning(); });
        finished.assign(std::make_move_iterator(done), std::make_move_iterator(workers.end()));
        workers.erase(done, workers.end());
        workers.push_back(std::move(worker));
    }
}

void PendingWorkers::JoinAll() {
    while (true) {
        std::vector<std::shared_ptr<WorkerThread>> workers;
        {
            std::lock_guard lock(PendingMutex());
            // Taking the whole list frees the mutex during the joins, so running work can still
            // call Track; the loop then picks up those additions.
            workers.swap(PendingList());
        }
        if (workers.empty()) return;
        for (auto& w : workers) w->Join();
    }
}

// Finished workers are included until the next Track or JoinAll removes them.
std::size_t PendingWorkers::Count() {
    std::lock_guard lock(PendingMutex());
    return PendingList().size();
}

}  // namespace nimbrel
