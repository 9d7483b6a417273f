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

    // The machine's monotonic clock.
    static std::shared_ptr<const GhostClock> Steady();
};

// A clock that moves only when told to.
class ManualGhostClock : public GhostClock {
public:
    double Now() const override { return _now.load(std::memory_order_acquire); }
    void SleepUntil(double time, const std::atomic<bool>& run) const override;
    void Set(double seconds) { _now.store(seconds, std::memory_order_release); }

private:
    std::atomic<double> _now{0.0};
};

// Another clock with the game's pauses taken out: it stands still while paused, so ghosts stop with the
// game and recordings do not count the pause.
class PausableGhostClock : public GhostClock {
public:
    explicit PausableGhostClock(std::shared_ptr<const GhostClock> base) : _base(std::move(base)) {}
    double Now() const override;
    void SleepUntil(double time, const std::atomic<bool>& run) const override;
    void Pause();
    void Resume();

private:
    std::shared_ptr<const GhostClock> _base;
    std::atomic<double> _pausedTotal{0.0};
    // The base clock's time when the pause began; negative while running.
    std::atomic<double> _pausedAt{-1.0};
};

}  // namespace nimbrel
