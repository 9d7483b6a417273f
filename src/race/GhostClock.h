#pragma once
// The clock ghost recording and playback run on: the machine's monotonic clock in the game, a clock a test
// moves itself in tests (so recordings follow the simulated flight however fast the frames run).
#include <atomic>
#include <memory>

namespace nimbrel {

class GhostClock {
public:
    virtual ~GhostClock() = default;
    // Seconds since some fixed moment.
    virtual double Now() const = 0;
    // Returns once Now() has reached `time`, or as soon as `run` reads false.
    virtual void SleepUntil(double time, const std::atomic<bool>& run) const = 0;
    // The frame loop calls this just before it starts a worker on this clock; the worker calls WorkerDone as
    // it ends.
    virtual void WorkerStarting() const {}
    virtual void WorkerDone() const {}

    // Held by a worker for its whole run: at its end, however it ends, the worker reads as no longer running
    // and the clock hears it is done.
    class WorkerScope {
    public:
        WorkerScope(std::atomic<bool>& running, const GhostClock& clock) : _running(running), _clock(clock) {}
        ~WorkerScope() {
            _running.store(false, std::memory_order_release);
            _clock.WorkerDone();
        }
        WorkerScope(const WorkerScope&) = delete;
        WorkerScope& operator=(const WorkerScope&) = delete;

    private:
        std::atomic<bool>& _running;
        const GhostClock& _clock;
    };

    // The machine's monotonic clock.
    static std::shared_ptr<const GhostClock> Steady();
};

}  // namespace nimbrel
