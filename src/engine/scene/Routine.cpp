/*
 * Runs coroutines in steps between their waits. A co_await that suspends writes a WaitDescriptor
 * into the routine's promise; a later ResumePhase asks Due whether that wait is over and passes
 * the routine to Resume, which runs it to its next wait and calls Finish once it is done or was
 * told to stop. Start makes the first Resume call itself, or leaves it to OnOwnerEnabled while the
 * owner is still being created. Ended states keep their place in the scheduler's list until
 * Compact drops them.
 */
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineScheduler.h"

namespace nimbrel {
namespace {
RoutineState* g_current = nullptr;

WaitDescriptor& WaitOf(Routine::Handle h) {
    return h.promise().wait;
}

long long CurrentFrame() {
    return Engine::Current().GetClock().frameCount;
}
}  // namespace

bool RoutineHandle::IsRunning() const {
    return _state && _state->running;
}

// The exception ends here: the coroutine goes on to its final suspend, done() turns true and
// Resume finishes the routine like one that returned.
void Routine::promise_type::unhandled_exception() {
    Log::CurrentException("Routine :: unhandled exception");
}

// The child's first step runs inside the parent's own step. A refused start gives an empty handle,
// which reads as not running, so the parent carries on then too. The child stands behind its
// parent in the list, so if it ends in a frame pass the parent resumes in the next one.
bool Routine::Awaiter::await_suspend(Handle parent) {
    RoutineState* state = parent.promise().state;
    Component* owner = state ? state->owner : nullptr;
    child = Engine::Current().Routines().Start(owner, std::move(routine));
    if (!child.IsRunning()) return false;  // finished synchronously: carry on at once
    WaitDescriptor& w = WaitOf(parent);
    w.kind = WaitKind::ROUTINE;
    w.inner = child;
    w.afterFrame = -1;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) {
    auto& w = WaitOf(h);
    w.kind = WaitKind::NEXT_FRAME;
    // Stamps the frame, so a wait begun in Update of frame 10 is not met by that frame's own
    // routine pass but by frame 11's.
    w.afterFrame = CurrentFrame();
}
void WaitForSeconds::await_suspend(Routine::Handle h) {
    auto& w = WaitOf(h);
    w.kind = WaitKind::SECONDS;
    w.afterFrame = CurrentFrame();
    // Zero or negative seconds still wait for the next frame, because Due checks afterFrame as
    // well.
    w.untilTime = Engine::Current().GetClock().time + Seconds;
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) {
    WaitOf(h).kind = WaitKind::END_OF_FRAME;
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) {
    WaitOf(h).kind = WaitKind::FIXED_UPDATE;
}
void WaitUntil::await_suspend(Routine::Handle h) {
    auto& w = WaitOf(h);
    w.kind = WaitKind::UNTIL;
    w.predicate = std::move(Predicate);
    w.afterFrame = -1;
}
void WaitForRoutine::await_suspend(Routine::Handle h) {
    auto& w = WaitOf(h);
    w.kind = WaitKind::ROUTINE;
    w.inner = Handle;
    w.afterFrame = -1;
}

RoutineState* RoutineScheduler::Current() {
    return g_current;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : _routines)
        if (r->coroutine) {
            r->coroutine.destroy();
            r->coroutine = {};
            r->running = false;
        }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    // An active object's component that is still being created (before its enable) may start routines, as
    // creation code does; they begin once it is enabled.
    const bool awaitingEnable = owner && !owner->IsActiveAndEnabled() && owner->IsBeingCreated();
    if (owner && !owner->IsActiveAndEnabled() && !awaitingEnable) {
        Log::Warning(Str("Routine :: could not start a routine because '", owner->Name(),
                         "' is inactive or disabled"));
        return {};
    }
    auto state = std::allocate_shared<RoutineState>(RoutineFramePool::Allocator<RoutineState>());
    state->coroutine = routine.Release();
    state->coroutine.promise().state = state.get();
    state->owner = owner;
    // Listed and linked before the first step, so a StopAll made inside that step finds the
    // routine, and routines it starts come after it.
    _routines.push_back(state);
    Link(*state);
    if (awaitingEnable) {
        state->awaitingEnable = true;
        ++_awaitingEnableCount;
    } else {
        Resume(*state);
    }
    return RoutineHandle(state);
}

void RoutineScheduler::OnOwnerEnabled(Component* owner) {
    if (_awaitingEnableCount == 0) return;
    // A first step may start or stop routines of the owner, so the walk starts afresh after each; the
    // routines started meanwhile do not wait for the enable.
    while (owner->IsActiveAndEnabled()) {
        RoutineState* state = owner->_firstRoutine;
        while (state && !state->awaitingEnable) state = state->nextOfOwner;
        if (!state) return;
        // Cleared before the step, so that a Finish inside Resume does not lower the count a
        // second time.
        state->awaitingEnable = false;
        --_awaitingEnableCount;
        Resume(*state);
    }
}

// Steps nest when a routine starts another: if A awaits B, g_current is A, then B during B's first
// step, then A again.
void RoutineScheduler::Resume(RoutineState& state) {
    RoutineState* previous = g_current;
    g_current = &state;
    state.executing = true;
    ++_depth;
    WaitOf(state.coroutine) = WaitDescriptor{};
    state.coroutine.resume();
    --_depth;
    state.executing = false;
    g_current = previous;
    // A stop asked for during the step could only be noted; the frame is suspended now and can be
    // destroyed.
    if (state.coroutine.done() || state.stopRequested) Finish(state);
}

void RoutineScheduler::Link(RoutineState& state) {
    Component* owner = state.owner;
    if (!owner || state.linked) return;
    state.linked = true;
    state.previousOfOwner = owner->_lastRoutine;
    state.nextOfOwner = nullptr;
    if (owner->_lastRoutine)
        owner->_lastRoutine->nextOfOwner = &state;
    else
        owner->_firstRoutine = &state;
    owner->_lastRoutine = &state;
}

// Writes to the owner, so it must run while the owner exists. A second call does nothing, which
// lets Finish repeat the one from StopState.
void RoutineScheduler::Unlink(RoutineState& state) {
    if (!state.linked) return;
    Component* owner = state.owner;
    if (state.previousOfOwner)
        state.previousOfOwner->nextOfOwner = state.nextOfOwner;
    else
        owner->_firstRoutine = state.nextOfOwner;
    if (state.nextOfOwner)
        state.nextOfOwner->previousOfOwner = state.previousOfOwner;
    else
        owner->_lastRoutine = state.previousOfOwner;
    state.previousOfOwner = state.nextOfOwner = nullptr;
    state.linked = false;
}

void RoutineScheduler::Finish(RoutineState& state) {
    // Cleared before the frame goes, so a stop coming from the destructor of one of its locals
    // returns at once.
    state.running = false;
    Unlink(state);
    if (state.awaitingEnable) {
        state.awaitingEnable = false;
        --_awaitingEnableCount;
    }
    if (state.coroutine) {
        state.coroutine.destroy();
        state.coroutine = {};
    }
}

// Empty handles and ended routines are ignored. A child the routine awaits is a routine of its own
// and keeps running.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto& state = handle.State();
    if (state) StopState(*state);
}

void RoutineScheduler::StopState(RoutineState& state) {
    if (!state.running) return;
    state.running = false;
    // Unlinked at once: the owner may be gone by the time an executing routine next suspends.
    Unlink(state);
    // A routine cannot free its own frame while it runs; that happens when it next suspends.
    if (state.executing)
        state.stopRequested = true;
    else
        Finish(state);
}

// The loop ends because a linked routine is a running one, so StopState does not return before
// unlinking it.
void RoutineScheduler::StopAll(Component* owner) {
    // Every stop unlinks the routine it stops.
    while (owner->_firstRoutine) StopState(*owner->_firstRoutine);
}

bool RoutineScheduler::Due(const RoutineState& state, WaitKind phase) const {
    const WaitDescriptor& w = state.coroutine.promise().wait;
    switch (phase) {
        case WaitKind::FIXED_UPDATE:
            return w.kind == WaitKind::FIXED_UPDATE;
        case WaitKind::END_OF_FRAME:
            return w.kind == WaitKind::END_OF_FRAME;
        default:
            break;
    }
    long long frame = CurrentFrame();
    switch (w.kind) {
        case WaitKind::NEXT_FRAME:
            return frame > w.afterFrame;
        case WaitKind::SECONDS:
            // The slack absorbs rounding in summed frame times: with untilTime 2.5, a clock of
            // 2.4999995 is late enough.
            return frame > w.afterFrame && Engine::Current().GetClock().time + 1e-6 >= w.untilTime;
        case WaitKind::UNTIL:
            return !w.predicate || w.predicate();
        case WaitKind::ROUTINE:
            return !w.inner.IsRunning();
        default:
            return false;
    }
}

void RoutineScheduler::ResumePhase(WaitKind phase) {
    // Routines started during the pass ran their first step already; they wait for a later pass.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& peek = *_routines[i];
        // Due comes last: an ended state has no coroutine left to read a wait from, and Due may
        // call a predicate.
        if (!peek.running || peek.executing || peek.awaitingEnable || !Due(peek, phase)) continue;
        // Keep the state alive while it runs: the pass may grow the list.
        std::shared_ptr<RoutineState> state = _routines[i];
        Resume(*state);
    }
    // Removing entries shifts indices, so a pass run from inside a routine's step leaves that to
    // the outermost one.
    if (_depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& r) { return !r->running; });
}

void RoutineScheduler::ResumeFixed() {
    ResumePhase(WaitKind::FIXED_UPDATE);
}
void RoutineScheduler::ResumeFrame() {
    ResumePhase(WaitKind::NEXT_FRAME);
}
void RoutineScheduler::ResumeEndOfFrame() {
    ResumePhase(WaitKind::END_OF_FRAME);
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& r : _routines) n += r->running ? 1 : 0;
    return n;
}

}  // namespace nimbrel
