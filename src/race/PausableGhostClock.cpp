#include "race/PausableGhostClock.h"

namespace nimbrel {

double PausableGhostClock::Now() const {
    const double pausedAt = _pausedAt.load(std::memory_order_acquire);
    const double base = pausedAt >= 0 ? pausedAt : _base->Now();
    return base - _pausedTotal.load(std::memory_order_acquire);
}

void PausableGhostClock::SleepUntil(double time, const std::atomic<bool>& run) const {
    while (run.load(std::memory_order_acquire) && Now() < time) {
        if (_pausedAt.load(std::memory_order_acquire) >= 0) {
            // Naps on the base clock, so a clock kept in lock step sees this worker waiting.
            _base->SleepUntil(_base->Now() + PAUSED_NAP, run);
            continue;
        }
        // The same moment on the base clock, pauses so far added back.
        _base->SleepUntil(time + _pausedTotal.load(std::memory_order_acquire), run);
    }
}

void PausableGhostClock::Pause() {
    if (_pausedAt.load() < 0) _pausedAt.store(_base->Now(), std::memory_order_release);
}

void PausableGhostClock::Resume() {
    const double pausedAt = _pausedAt.load();
    if (pausedAt < 0) return;
    _pausedTotal.store(_pausedTotal.load() + (_base->Now() - pausedAt), std::memory_order_release);
    _pausedAt.store(-1.0, std::memory_order_release);
}

}  // namespace nimbrel
