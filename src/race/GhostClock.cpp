/*
 * Provides one shared clock on steady time, whose waits a run flag can cut short.
 */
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
            // Read afresh after each nap, so an overlong nap shortens the next one: 0.035 s left
            // means naps of about 10, 10, 10 and 5 ms.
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

}  // namespace nimbrel
