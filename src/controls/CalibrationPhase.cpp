/*
 * Drives calibration phases from a single routine by resuming each phase and waiting, on its
 * behalf, for the seconds or the frame it asked for.
 */
#include "controls/CalibrationPhase.h"

#include "engine/core/Log.h"

namespace nimbrel {

void CalibrationPhase::promise_type::unhandled_exception() {
    carryOn = false;
    Log::CurrentException("CalibrationPhase :: unhandled exception");
}

Routine CalibrationPhase::RunInOrder(std::vector<std::function<CalibrationPhase()>> phases) {
    for (const std::function<CalibrationPhase()>& next : phases) {
        CalibrationPhase phase = next();
        while (phase.Resume()) {
            if (const std::optional<float> seconds = phase.PendingSeconds())
                co_await WaitForSeconds(*seconds);
            else
                co_await NextFrame();
        }
        // Also false after an exception, because unhandled_exception clears carryOn, so later
        // phases are never made.
        if (!phase.CarriesOn()) co_return;
    }
}

bool CalibrationPhase::Resume() {
    if (!_handle || _handle.done()) return false;
    _handle.resume();
    return !_handle.done();
}

}  // namespace nimbrel
