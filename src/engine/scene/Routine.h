#pragma once
// Resumable routines on C++20 coroutines. A routine is owned by a component, starts synchronously up to its
// first wait, resumes in the frame phase its wait names, and dies with its owner's disable or destruction.
//
//   Routine Fade() { while (t < 1) { t += Time::DeltaTime(); co_await NextFrame(); } }
//   _fade = StartRoutine(Fade());
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/RoutineFramePool.h"

namespace nimbrel {

class Component;

enum class WaitKind { NONE, NEXT_FRAME, SECONDS, END_OF_FRAME, FIXED_UPDATE, UNTIL, ROUTINE };

struct RoutineState;

// Anything a routine can wait for until it reports done (scene loads, downloads).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return _done; }
    float Progress() const { return _progress; }
    void SetProgress(float progress) { _progress = progress; }
    void Complete() {
        _progress = 1.0f;
        _done = true;
    }

private:
    bool _done = false;
    float _progress = 0.0f;
};

// A handle to a started routine; reads "not running" after the routine finished or was stopped. Owner code
// may keep it as a busy flag.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { _state.reset(); }
    const std::shared_ptr<RoutineState>& State() const { return _state; }

private:
    std::shared_ptr<RoutineState> _state;
};

struct WaitDescriptor {
    WaitKind kind = WaitKind::NONE;
    double untilTime = 0;
    long long afterFrame = 0;
    std::function<bool()> predicate;
    RoutineHandle inner;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        WaitDescriptor wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Frames come from the routine pool: starting a routine at every gate passed must not reach the heap.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Release(frame, size);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    Handle Release() { return std::exchange(_handle, {}); }
    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a routine inside another starts it under the same owner and waits for it to finish.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle _handle;
};

struct Routine::Awaiter {
    Routine routine;
    RoutineHandle child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this), {}};
}

// Waits.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h);
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    void await_suspend(Routine::Handle h);
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h);
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Routine::Handle h);
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}
    std::function<bool()> Predicate;
    bool await_ready() const { return Predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> predicate)
        : WaitUntil([p = std::move(predicate)] { return !p(); }) {}
};
// co_await on an operation waits until it is done.
struct WaitForOperation : WaitUntil {
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> op)
        : WaitUntil([op = std::move(op)] { return !op || op->IsDone(); }) {}
};
inline WaitForOperation operator co_await(std::shared_ptr<AsyncOperation> op) {
    return WaitForOperation(std::move(op));
}
struct WaitForRoutine : WaitBase {
    explicit WaitForRoutine(RoutineHandle handle) : Handle(std::move(handle)) {}
    RoutineHandle Handle;
    bool await_ready() const { return !Handle.IsRunning(); }
    void await_suspend(Routine::Handle h);
};

struct RoutineState {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    bool running = true;
    bool executing = false;
    bool stopRequested = false;
    // Started while its owner was being created: the first step waits for the owner's enable.
    bool awaitingEnable = false;
    // The owner's running routines in start order, so stopping or enabling one component never looks at the
    // routines of all the others.
    bool linked = false;
    RoutineState* previousOfOwner = nullptr;
    RoutineState* nextOfOwner = nullptr;
};

}  // namespace nimbrel
