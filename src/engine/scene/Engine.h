#pragma once
// The engine host: owns the world, scenes, routines and platform systems, and runs the frame in a fixed
// order: platform events and input → fixed steps (FixedUpdate, simulate, contacts, fixed-step routines) →
// Update → frame routines → LateUpdate → render → end-of-frame routines → deferred destroys. Headless by
// default; the windowed host drives the same Step with real frame times.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace nimbrel {

class World;
class RoutineScheduler;
struct SceneState;

// A platform service that hooks into the frame (input, physics, audio, renderer).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame of the given length (clamped to a tiny positive value).
    void Step(float frameTime);
    void RunFrames(int frames, float frameTime);
    void RunFor(float seconds, float frameTime);

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Platform systems are created on first use and live as long as the engine.
    template <class S>
    S& GetSystem() {
        auto it = _systemIndex.find(typeid(S));
        if (it != _systemIndex.end()) return *static_cast<S*>(it->second);
        auto system = std::make_unique<S>();
        S* raw = system.get();
        AddSystem(std::move(system), typeid(S));
        return *raw;
    }
    template <class S>
    S* FindSystem() {
        auto it = _systemIndex.find(typeid(S));
        return it == _systemIndex.end() ? nullptr : static_cast<S*>(it->second);
    }

    World& GetWorld() { return *_world; }
    RoutineScheduler& Routines() { return *_routines; }
    SceneState& Scenes() { return *_scenes; }

    // Frame clock (see Time).
    struct Clock {
        float deltaTime = 0.02f;
        double time = 0;
        double realtime = 0;
        float fixedDeltaTime = 0.02f;
        double fixedTime = 0;
        double accumulator = 0;
        float maximumDeltaTime = 1.0f / 3.0f;
        long long frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
    Clock& GetClock() { return _clock; }

    // Tells every component whether the application has the focus.
    void NotifyFocus(bool focused);
    // Calls OnApplicationQuit on every component.
    void NotifyQuit();

private:
    void AddSystem(std::unique_ptr<EngineSystem> system, std::type_index type);

    std::unique_ptr<World> _world;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<SceneState> _scenes;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::unordered_map<std::type_index, EngineSystem*> _systemIndex;
    Clock _clock;
    bool _quitRequested = false;
    Engine* _previous = nullptr;
};

class Time {
public:
    // Seconds since the previous frame; always > 0.
    static float DeltaTime();
    // Engine time in seconds since start; a game pause does not stop it.
    static float Elapsed();
    static double ElapsedDouble();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedElapsed();
    static long long FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();
    // Wall-clock seconds since the engine started.
    static float RealtimeSinceStartup();
};

}  // namespace nimbrel
