#pragma once
// One phase of the guided calibration: a coroutine whose waits the procedure's routine carries out. The phase
// runs inside that routine's own step, so splitting the procedure into phases moves no event by a frame (a
// nested Routine resumes its parent only on the frame after it ends, and outlives a stopped parent).
//
//   CalibrationPhase Sweep() { ... co_await NextFrame(); ... co_return true; }
//   _routine = owner.StartRoutine(CalibrationPhase::RunInOrder({[this] { return Sweep(); }, ...}));
//
// A phase waits with NextFrame or WaitForSeconds only, and ends with co_return true to go on with the next
// phase or false when the run is over (cancelled, or ended by a listener).
#include <coroutine>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/Routine.h"

namespace nimbrel {

class CalibrationPhase {
public:
    struct promise_type {
        // The wait the phase stopped at: seconds, or none for the next frame.
        std::optional<float> seconds;
        bool carryOn = false;

        CalibrationPhase get_return_object() { return CalibrationPhase(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(bool value) { carryOn = value; }
        // Logged; the run is over.
        void unhandled_exception();
        std::suspend_always await_transform(NextFrame) {
            seconds.reset();
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds wait) {
            seconds = wait.Seconds;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit CalibrationPhase(Handle handle) : _handle(handle) {}
    CalibrationPhase(CalibrationPhase&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    CalibrationPhase& operator=(CalibrationPhase&&) = delete;
    CalibrationPhase(const CalibrationPhase&) = delete;
    CalibrationPhase& operator=(const CalibrationPhase&) = delete;
    ~CalibrationPhase() {
        if (_handle) _handle.destroy();
    }

    // One routine that runs the phases one after the other, each made when the one before it has ended, and
    // stops after a phase that ends with false.
    static Routine RunInOrder(std::vector<std::function<CalibrationPhase()>> phases);

    // Runs the phase up to its next wait; false once it has ended.
    bool Resume();
    // The wait it stopped at: seconds, or none for the next frame.
    std::optional<float> PendingSeconds() const { return _handle.promise().seconds; }
    // Once ended: whether the procedure goes on with its next phase.
    bool CarriesOn() const { return _handle.done() && _handle.promise().carryOn; }

private:
    Handle _handle;
};

}  // namespace nimbrel
