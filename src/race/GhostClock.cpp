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

namespace {
// Whether this worker thread is between a wake-up and its next wait.
thread_local bool t_stepping = false;
// Whether this worker thread has been counted in since it started.
thread_local bool t_started = false;
}  // namespace

void ManualGhostClock::FinishStep() const {
    if (!t_started) {
        t_started = true;
        --_starting;
        _changed.notify_all();
    }
    if (!t_stepping) return;
    t_stepping = false;
    --_busy;
    _changed.notify_all();
}

void ManualGhostClock::SleepUntil(double time, const std::atomic<bool>& run) const {
    std::unique_lock lock(_mutex);
    FinishStep();
    auto waiting = _waiting.emplace(time, &run);
    _changed.notify_all();
    while (run.load(std::memory_order_acquire) && Now() < time)
        _changed.wait_for(lock, std::chrono::milliseconds(1));
    _waiting.erase(waiting);
    // Woken by its time or told to stop: either way what it does next, up to its next wait or its end, is
    // part of this step.
    t_stepping = true;
    ++_busy;
    _changed.notify_all();
}

void ManualGhostClock::WorkerStarting() const {
    std::lock_guard lock(_mutex);
    ++_starting;
}

void ManualGhostClock::WorkerDone() const {
    std::lock_guard lock(_mutex);
    FinishStep();
}

void ManualGhostClock::Set(double seconds) {
    std::lock_guard lock(_mutex);
    _now.store(seconds, std::memory_order_release);
    _changed.notify_all();
}

void ManualGhostClock::WaitForDue(double wallSeconds) const {
    std::unique_lock lock(_mutex);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    auto stepsPending = [&] {
        if (_busy > 0 || _starting > 0) return true;
        if (!_waiting.empty() && _waiting.begin()->first <= Now()) return true;
        for (const auto& [time, run] : _waiting)
            if (!run->load(std::memory_order_acquire)) return true;
        return false;
    };
    while (stepsPending()) {
        if (_changed.wait_until(lock, until) == std::cv_status::timeout) return;
    }
}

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
