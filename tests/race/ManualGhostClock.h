#pragma once
// The ghost workers' clock as the tests and benchmarks drive it: it follows the simulated flight however fast
// the frames run.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include "race/GhostClock.h"

namespace nimbrel::testing {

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
    // Bounded by `wallSeconds` on the machine's clock, in case a worker never comes back; false then.
    bool WaitForDue(double wallSeconds = 10.0) const;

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

}  // namespace nimbrel::testing
