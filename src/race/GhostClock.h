#pragma once
// The clock ghost recording and playback run on: the machine's monotonic clock in the game, a clock a test
// moves itself in tests (so recordings follow the simulated flight however fast the frames run).
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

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

// A clock that moves only when told to, in lock step with the workers that wait on it: after Set, WaitForDue
// returns once every worker whose time had come, or whose run flag was cleared while it slept, has done its
// step and waits again (or has ended). A worker told to stop thus reads the clock where it was stopped, not
// wherever the frames have moved it by the time the worker gets to run.
class ManualGhostClock : public GhostClock {
public:
    double Now() const override { return _now.load(std::memory_order_acquire); }
    void SleepUntil(double time, const std::atomic<bool>& run) const override;
    void WorkerStarting() const override;
    void WorkerDone() const override;
    void Set(double seconds);
    // Bounded by `wallSeconds` on the machine's clock, in case a worker never comes back.
    void WaitForDue(double wallSeconds = 10.0) const;

private:
    void FinishStep() const;

    std::atomic<double> _now{0.0};
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    // Sleepers by wake-up time, with their run flags.
    mutable std::multimap<double, const std::atomic<bool>*> _waiting;
    mutable int _busy = 0;
    mutable int _starting = 0;
};

// Another clock with the game's pauses taken out: it stands still while paused, so ghosts stop with the
// game and recordings do not count the pause.
class PausableGhostClock : public GhostClock {
public:
    // Seconds between looks at the clock while paused.
    static constexpr double PAUSED_NAP = 0.005;

    explicit PausableGhostClock(std::shared_ptr<const GhostClock> base) : _base(std::move(base)) {}
    double Now() const override;
    void SleepUntil(double time, const std::atomic<bool>& run) const override;
    void WorkerStarting() const override { _base->WorkerStarting(); }
    void WorkerDone() const override { _base->WorkerDone(); }
    void Pause();
    void Resume();

private:
    std::shared_ptr<const GhostClock> _base;
    std::atomic<double> _pausedTotal{0.0};
    // The base clock's time when the pause began; negative while running.
    std::atomic<double> _pausedAt{-1.0};
};

}  // namespace nimbrel
