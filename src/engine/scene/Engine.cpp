/*
 * Drives the frame and keeps the clock that Time reads. Step runs the phases in a set order:
 * systems begin, pending scene work, fixed steps, update, late update, render, then destroys. Code
 * elsewhere reaches the engine through one global pointer, which the constructor sets and the
 * destructor puts back. Engines therefore nest like a stack, and the newest must be destroyed
 * first.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/World.h"

namespace nimbrel {
namespace {
Engine* g_current = nullptr;
// The smallest frame the engine accepts, so no division by the frame time can blow up.
constexpr float MIN_FRAME_TIME = 1e-6f;

double WallSeconds() {
    using namespace std::chrono;
    // Set on the first call and shared by all engines, so readings count from that moment; the
    // steady clock ignores changes to the system time.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

Engine::Engine() : _previous(g_current) {
    // Set before the members are built, so Current() already returns this engine while their
    // constructors run.
    g_current = this;
    _routines = std::make_unique<RoutineScheduler>();
    _scenes = std::make_unique<SceneState>();
    _world = std::make_unique<World>();
    _clock.realtime = WallSeconds();
}

Engine::~Engine() {
    // Objects go first, while scenes, systems and routines still exist for their teardown to use.
    // The world itself outlives the systems, and the global pointer is restored last, because
    // component destructors look up the world through it.
    _world->Clear();
    _scenes.reset();
    // Systems go in reverse order of creation: later ones may use earlier ones.
    while (!_systems.empty()) _systems.pop_back();
    _systemIndex.clear();
    _world.reset();
    _routines.reset();
    g_current = _previous;
}

// Needs a living engine, as the pointer is not checked; ask HasCurrent first where there may be
// none.
Engine& Engine::Current() {
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system, std::type_index type) {
    _systemIndex[type] = system.get();
    // Kept sorted by Order (stable for equal orders), so e.g. the UI renders after the 3D cameras whatever
    // was created first.
    auto at = std::upper_bound(
        _systems.begin(), _systems.end(), system->Order(),
        [](int order, const std::unique_ptr<EngineSystem>& s) { return order < s->Order(); });
    _systems.insert(at, std::move(system));
}

void Engine::Step(float frameTime) {
    float dt = std::max(frameTime, MIN_FRAME_TIME);
    _clock.deltaTime = dt;
    _clock.time += dt;
    ++_clock.frameCount;

    // Systems may be added while a phase runs (created on first use); index loops keep that safe.
    auto eachSystem = [this](auto call) {
        for (size_t i = 0; i < _systems.size(); ++i) call(*_systems[i]);
    };

    eachSystem([](EngineSystem& s) { s.BeginFrame(); });
    SceneManager::ProcessPending();
    _world->PrepareFrame();

    // Limits how much simulation one long frame can demand. With the defaults, a 2 second stall
    // adds 1/3 second, which is 16 or 17 steps of 0.02 and not 100. The frame time itself still
    // advances by the full 2 seconds.
    _clock.accumulator += std::min(dt, _clock.maximumDeltaTime);
    // Whole steps are taken and the rest is carried over: 0.05 seconds at a step of 0.02 runs two
    // steps and leaves 0.01. The small tolerance lets a sum that falls short by rounding still
    // take its step.
    while (_clock.accumulator + 1e-9 >= _clock.fixedDeltaTime) {
        _clock.accumulator -= _clock.fixedDeltaTime;
        _clock.fixedTime += _clock.fixedDeltaTime;
        _clock.inFixedStep = true;
        _world->RunFixedUpdate();
        // Read once per step, so all systems in this pass get the same length even if one of them
        // changes the setting.
        const float fixed = _clock.fixedDeltaTime;
        eachSystem([fixed](EngineSystem& s) { s.FixedStep(fixed); });
        _routines->ResumeFixed();
        _clock.inFixedStep = false;
    }

    _world->RunUpdate();
    _routines->ResumeFrame();
    _world->RunLateUpdate();
    eachSystem([](EngineSystem& s) { s.Render(); });
    _routines->ResumeEndOfFrame();
    _world->FlushDestroyed(_clock.time);
    eachSystem([](EngineSystem& s) { s.EndFrame(); });
}

void Engine::RunFrames(int frames, float frameTime) {
    for (int i = 0; i < frames && !_quitRequested; ++i) Step(frameTime);
}

void Engine::RunFor(float seconds, float frameTime) {
    // Rounds up to cover a partial frame: 1.01 seconds at 0.02 per frame gives 51 frames.
    int frames = static_cast<int>(std::ceil(seconds / std::max(frameTime, MIN_FRAME_TIME) - 1e-6));
    RunFrames(frames, frameTime);
}

void Engine::NotifyFocus(bool focused) {
    // Works on a copy, since a hook that creates objects could change the world's list during the
    // walk.
    std::vector<GameObject*> objects = _world->Objects();
    for (GameObject* go : objects) {
        if (!go->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* c = go->Components()[i].get();
            if (c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
        }
    }
}

// Unlike NotifyFocus, this also reaches disabled components and inactive objects.
void Engine::NotifyQuit() {
    std::vector<GameObject*> objects = _world->Objects();
    for (GameObject* go : objects)
        for (size_t i = 0; i < go->Components().size(); ++i) go->Components()[i]->OnApplicationQuit();
}

float Time::DeltaTime() {
    return Engine::Current().GetClock().deltaTime;
}
float Time::Elapsed() {
    return static_cast<float>(Engine::Current().GetClock().time);
}
double Time::ElapsedDouble() {
    return Engine::Current().GetClock().time;
}
float Time::FixedDeltaTime() {
    return Engine::Current().GetClock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is refused too. A step of zero would keep the loop in Step
    // from ever ending, so the old value stays.
    if (!(seconds > 0)) {
        Log::Error(Str("Time :: SetFixedDeltaTime :: ", seconds, " is not a positive step"));
        return;
    }
    Engine::Current().GetClock().fixedDeltaTime = seconds;
}
float Time::FixedElapsed() {
    return static_cast<float>(Engine::Current().GetClock().fixedTime);
}
long long Time::FrameCount() {
    return Engine::Current().GetClock().frameCount;
}
int Time::TargetFrameRate() {
    return Engine::Current().GetClock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Current().GetClock().targetFrameRate = fps;
}
bool Time::InFixedStep() {
    return Engine::Current().GetClock().inFixedStep;
}
float Time::RealtimeSinceStartup() {
    // The clock's realtime field holds the reading taken when this engine was built, so the
    // difference is this engine's age.
    return static_cast<float>(WallSeconds() - Engine::Current().GetClock().realtime);
}

}  // namespace nimbrel
