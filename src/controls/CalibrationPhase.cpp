#include "controls/CalibrationPhase.h"

#include <exception>

#include "engine/core/Log.h"

namespace nimbrel {

void CalibrationPhase::promise_type::unhandled_exception() {
    carryOn = false;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Str("CalibrationPhase :: unhandled exception :: ", e.what()));
    } catch (...) {
        Log::Error("CalibrationPhase :: unhandled exception");
    }
}

bool CalibrationPhase::Resume() {
    if (!_handle || _handle.done()) return false;
    _handle.resume();
    return !_handle.done();
}

}  // namespace nimbrel
