#pragma once
// Timing and background work: save workers run off the frame loop and are joined before the application
// quits.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace nimbrel {

// Measures on the monotonic clock, so wall-clock changes do not disturb it.
class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    void Restart();
    long long ElapsedMilliseconds() const;
    bool IsRunning() const { return _running; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration _accumulated{};
    Clock::time_point _startedAt{};
    bool _running = false;
};

void SleepMilliseconds(int milliseconds);

// One background function at a time. The destructor joins, so a worker never outlives its owner unnoticed.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(WorkerThread&& other) noexcept = default;
    WorkerThread& operator=(WorkerThread&& other) noexcept;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();

    // Refused (false, logged) while a previous function has not been joined.
    bool Start(std::function<void()> work);
    // Safe to call from several threads at once (the owner and the quit path).
    void Join();
    // True from Start until the function has returned.
    bool IsRunning() const { return _state && _state->Running.load(); }

private:
    // Heap-held so its address stays put when the wrapper moves; the thread reads it until it is joined.
    struct State {
        std::thread Thread;
        std::mutex JoinMutex;
        std::atomic<bool> Running{false};
    };
    std::unique_ptr<State> _state = std::make_unique<State>();
};

// Workers whose results must reach the disk before the process ends (settings, highscores, ghosts).
class PendingWorkers {
public:
    static void Track(std::shared_ptr<WorkerThread> worker);
    // Also joins workers tracked while joining.
    static void JoinAll();
    static std::size_t Count();
};

}  // namespace nimbrel
