// The race tracks' costs: loading and building the largest authored track (the file read and parsed on the
// worker, the gates and racing line built in one main-thread frame), loading tracks of 30, 300 and 3,000
// timing gates with as many decoration gates, and the step cost of the timing-gate test on those tracks
// beside the same flight without a track. Both should grow at most linearly with the gates. Reports
// milliseconds, nanoseconds per step and heap allocations per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/RaceContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "drone/RatesManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/RaceFiles.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"
#include "support/CountingAllocator.h"

namespace {
using namespace nimbrel;
using Clock = std::chrono::steady_clock;

constexpr float STEP = 0.02f;
constexpr const char* LARGEST_TRACK = "Quarry Canyon";
constexpr int RING_GATES = 30;
constexpr float GATE_RING_RADIUS = 22.0f;  // clear of the pit's pillars, under the conveyor belt
constexpr float PILOT_SPEED = 20.0f;
// The decoration gates stand on a grid beside the map, apart from each other and from the flown ring.
constexpr float DECORATION_SPACING = 10.0f;
constexpr int DECORATION_COLUMNS = 60;
constexpr float DECORATION_GRID_X = 200.0f;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A private copy of the data package, a map with its assembled drone, and the race controllers.
class RaceWorld {
public:
    RaceWorld() {
        Log::SetMinimumLevel(LogLevel::ERROR);
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() / ("nimbrel-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(_root / "files");
        std::filesystem::copy(std::filesystem::path(NIMBREL_SOURCE_DIR) / "data" / "SimData",
                              _root / "SimData", std::filesystem::copy_options::recursive);
        SetPersistentDataPathOverride((_root / "files").string());
        _engine = std::make_unique<Engine>();
        RegisterContent();
        GameObject::Create("RatesManager")
            ->AddComponent<RatesManager>()
            ->GenerateGraphs(DroneRates(), DroneRates(), DroneRates(), DroneRates(1.0f, 0.4f, 0.0f));
        Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        Loader->SetMaps(CreateMapCatalogue());
        Spawner = GameObject::Create("SpawnDroneManager")->AddComponent<SpawnDroneManager>();
        // The managers a flight reads, as the game has them.
        GameObject::Create("JoystickManager")->AddComponent<JoystickManager>();
        // The other managers every flight has, so no step searches the scene for them and the figures
        // measure the gates.
        GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        GameObject::Create("InputManager")->AddComponent<InputManager>();
        Race = RaceContent::CreateRaceControllers(GameObject::Create("TrackManager")->GetTransform());
        Loader->LoadScene(SceneNames::QUARRY, LoadSceneMode::ADDITIVE);
        for (int i = 0; i < 100 && !Assembled(); ++i) Step();
    }
    ~RaceWorld() {
        _engine.reset();
        SetPersistentDataPathOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
        Log::SetMinimumLevel(LogLevel::INFO);
    }
    bool Assembled() const {
        GameObject* drone = Spawner->DroneInstance();
        auto* physic = drone ? drone->GetComponent<RealDronePhysic>() : nullptr;
        return physic && physic->Assembled;
    }
    void Step() { _engine->Step(STEP); }
    // Builds the track; returns the duration of the frame that built it.
    Clock::duration Generate(const std::string& track) {
        bool done = false;
        Race.Generator->GenerateTrack(SceneNames::QUARRY, track, [&] { done = true; });
        Clock::duration building{};
        while (!done) {
            const auto start = Clock::now();
            Step();
            building = Clock::now() - start;
            if (!done) std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return building;
    }

    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;
    RaceControllers Race;

private:
    std::filesystem::path _root;
    std::unique_ptr<Engine> _engine;
};

void BM_LoadLargestTrack(benchmark::State& state) {
    RaceWorld world;
    const std::string path = RaceFiles::TrackFilePath(SceneNames::QUARRY, LARGEST_TRACK);
    double total = 0, worker = 0, main = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        main += Milliseconds(world.Generate(LARGEST_TRACK));
        total += Milliseconds(Clock::now() - start);
        state.PauseTiming();
        // What the worker does, measured on its own.
        TrackData track;
        const auto read = Clock::now();
        RaceFiles::ReadTrack(path, track);
        worker += Milliseconds(Clock::now() - read);
        world.Race.Generator->DestroyTrack(false);
        world.Step();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["total_ms"] = total / n;
    state.counters["worker_read_parse_ms"] = worker / n;
    state.counters["main_build_frame_ms"] = main / n;
}
BENCHMARK(BM_LoadLargestTrack)->Unit(benchmark::kMillisecond)->Iterations(20);

// `gates` timing gates in flying order round a ring of 30 places (gate i at place i mod 30, so every gate is
// passed in turn), and as many decoration gates on a grid beside the map when `decorated`.
TrackData GateTrack(int gates, bool decorated) {
    TrackData data;
    data.TrackType = TrackType::RACE;
    data.EntranceSameAsExit = true;
    data.LapCount = 1000;
    for (int i = 0; i < gates; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i % RING_GATES) / RING_GATES;
        GateData gate;
        gate.LocalPosition =
            CustomSerializable::Vector3(GATE_RING_RADIUS * std::sin(a), 6, -GATE_RING_RADIUS * std::cos(a));
        gate.LocalScale = CustomSerializable::Vector3(4, 4, 1);
        gate.LocalRotation =
            CustomSerializable::Quaternion(Quaternion::Euler(0, 90.0f - a * Mathf::RAD2DEG, 0));
        data.TimerGateData.push_back(gate);
        if (!decorated) continue;
        GateData decoration;
        decoration.PrefabName = "GateSquare";
        decoration.LocalPosition = CustomSerializable::Vector3(
            DECORATION_GRID_X + DECORATION_SPACING * static_cast<float>(i % DECORATION_COLUMNS), 6,
            DECORATION_SPACING * static_cast<float>(i / DECORATION_COLUMNS));
        decoration.LocalScale = CustomSerializable::Vector3(1, 1, 1);
        data.VisualGateData.push_back(decoration);
    }
    return data;
}

std::string WriteGateTrack(int gates, bool decorated) {
    const std::string name = Str("Gates ", gates, decorated ? " decorated" : "");
    FileSystem::WriteAllText(NimbrelPaths::GetTrackDataPerMapAndTrack(SceneNames::QUARRY, name),
                             ToJson(GateTrack(gates, decorated)));
    return name;
}

void BM_LoadGates(benchmark::State& state) {
    RaceWorld world;
    const std::string track = WriteGateTrack(static_cast<int>(state.range(0)), state.range(1) != 0);
    double total = 0, main = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        main += Milliseconds(world.Generate(track));
        total += Milliseconds(Clock::now() - start);
        state.PauseTiming();
        world.Race.Generator->DestroyTrack(false);
        world.Step();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["total_ms"] = total / n;
    state.counters["main_build_frame_ms"] = main / n;
}
// Arguments: timing gates, and whether as many decoration gates stand beside them.
BENCHMARK(BM_LoadGates)->ArgsProduct({{30, 300, 3000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(5);

// A kinematic drone flies the ring through the gates, so the active gate keeps moving round, or (with no
// gates) flies the same ring over an empty map.
void StepWithGates(benchmark::State& state, int gates, bool decorated) {
    RaceWorld world;
    if (gates > 0) {
        world.Generate(WriteGateTrack(gates, decorated));
        for (int i = 0; i < 30 && world.Spawner->IsRepositioning(); ++i) world.Step();
    }
    auto* body = world.Spawner->DroneInstance()->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    double angle = -0.1;
    auto fly = [&] {
        angle += PILOT_SPEED * STEP / GATE_RING_RADIUS;
        const float a = static_cast<float>(angle);
        body->SetPosition({GATE_RING_RADIUS * std::sin(a), 6, -GATE_RING_RADIUS * std::cos(a)});
        body->SetRotation(Quaternion::Euler(0, 90.0f - a * Mathf::RAD2DEG, 0));
        world.Step();
    };
    for (int i = 0; i < 200; ++i) fly();
    int passes = 0;
    TrackLapController::OnGateActivated.Add(&passes, [&](DetectionGate*, DetectionGate*) { ++passes; });
    const long long allocationsBefore = bench::AllocationCount();
    // The steps without a pass: what every step costs while the pilot flies between two gates.
    long long allocationsBetweenPasses = 0;
    double stepsBetweenPasses = 0;
    for (auto _ : state) {
        const int passesBefore = passes;
        const long long before = bench::AllocationCount();
        fly();
        if (passes != passesBefore) continue;
        allocationsBetweenPasses += bench::AllocationCount() - before;
        ++stepsBetweenPasses;
    }
    state.counters["allocations_per_step"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["allocations_per_step_between_passes"] =
        stepsBetweenPasses > 0 ? static_cast<double>(allocationsBetweenPasses) / stepsBetweenPasses : 0.0;
    TrackLapController::OnGateActivated.Remove(&passes);
    state.counters["gates_passed"] = passes;
}

void BM_StepWithGates(benchmark::State& state) {
    StepWithGates(state, static_cast<int>(state.range(0)), state.range(1) != 0);
}
// The timing-gate test alone, then with the decoration gates' static colliders in the physics world.
BENCHMARK(BM_StepWithGates)
    ->ArgsProduct({{30, 300, 3000}, {0, 1}})
    ->Unit(benchmark::kNanosecond)
    ->MinTime(1.0);

void BM_StepWithoutTrack(benchmark::State& state) {
    StepWithGates(state, 0, false);
}
BENCHMARK(BM_StepWithoutTrack)->Unit(benchmark::kNanosecond)->MinTime(1.0);

}  // namespace
