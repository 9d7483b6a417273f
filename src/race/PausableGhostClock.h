#pragma once
#include <atomic>
#include <memory>

#include "race/GhostClock.h"

namespace nimbrel {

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
