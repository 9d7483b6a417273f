#include "race/GhostClock.h"

#include <chrono>
#include <thread>

namespace nimbrel {
namespace {

class SteadyGhostClock : public GhostClock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double time, const std::atomic<bool>& run) const override {
        // In short naps, so a cleared run flag ends the wait quickly.
        while (run.load(std::memory_order_acquire)) {
            const double left = time - Now();
            if (left <= 0) return;
            std::this_thread::sleep_for(std::chrono::duration<double>(left < 0.01 ? left : 0.01));
        }
    }
};

}  // namespace

std::shared_ptr<const GhostClock> GhostClock::Steady() {
    static const auto clock = std::make_shared<const SteadyGhostClock>();
    return clock;
}

void ManualGhostClock::SleepUntil(double time, const std::atomic<bool>& run) const {
    while (run.load(std::memory_order_acquire) && Now() < time)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

double PausableGhostClock::Now() const {
    const double pausedAt = _pausedAt.load(std::memory_order_acquire);
    const double base = pausedAt >= 0 ? pausedAt : _base->Now();
    return base - _pausedTotal.load(std::memory_order_acquire);
}

void PausableGhostClock::SleepUntil(double time, const std::atomic<bool>& run) const {
    while (run.load(std::memory_order_acquire) && Now() < time) {
        const double left = time - Now();
        std::this_thread::sleep_for(std::chrono::duration<double>(left > 0 && left < 0.005 ? left : 0.005));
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
