#include "race/ManualGhostClock.h"

#include <chrono>

namespace nimbrel::testing {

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

bool ManualGhostClock::WaitForDue(double wallSeconds) const {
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
        if (_changed.wait_until(lock, until) == std::cv_status::timeout) return !stepsPending();
    }
    return true;
}

}  // namespace nimbrel::testing
