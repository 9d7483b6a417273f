// The ghosts' costs: the main thread's part of recording (the pose copied after each physics step), saving a
// lap of the longest recording (500 s, about 10,000 samples), and the frame cost of five ghost drones
// replaying beside an empty frame. Reports nanoseconds, milliseconds and heap allocations.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "content/Content.h"
#include "content/RaceContent.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GhostClock.h"
#include "race/GhostPlaybackController.h"
#include "race/ManualGhostClock.h"
#include "race/RaceFiles.h"
#include "race/TrackGhostController.h"
#include "support/CountingAllocator.h"

namespace {
using namespace nimbrel;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int GHOSTS = 5;

// The random suffix keeps runs from sharing a folder. The caller owns the folder and has to remove
// it.
std::filesystem::path TempFolder() {
    std::random_device rd;
    auto folder = std::filesystem::temp_directory_path() / ("nimbrel-ghost-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Builds a synthetic lap in memory, so no flight has to be simulated first. The pose is a smooth
// function of time, so successive samples differ and the data is the same on every run, apart from
// the creation date.
GhostDataPerLap LongestLap() {
    GhostDataPerLap lap;
    lap.LapTime = GhostRecorderController::MAX_TIME_TO_RECORD;
    lap.DateOfCreation = DateTimeOffset::Now();
    // The recording limit is in seconds and the rate in milliseconds, hence the factor of 1000.
    // The extra sample counts both ends: at 50 ms per sample, 500 s gives 10,000 intervals and
    // 10,001 samples.
    const int samples = static_cast<int>(GhostRecorderController::MAX_TIME_TO_RECORD * 1000 /
                                         GhostRecorderController::RECORD_TIME_RATE) +
                        1;
    for (int i = 0; i < samples; ++i) {
        // Sample times are 0.05 s apart, so sample 200 lies at 10 s.
        const float t = 0.05f * static_cast<float>(i);
        lap.Data.emplace_back(
            t, Vector3(40.0f * std::sin(t * 0.3f), 3.0f + std::sin(t), 25.0f * std::cos(t * 0.3f)),
            Quaternion::Euler(20.0f * std::sin(t), t * 17.0f, 5.0f * std::cos(t)));
    }
    return lap;
}

// The pose copy each physics step hands the recording workers.
void BM_RecordingPoseCopyPerStep(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::ERROR);
    Engine engine;
    RegisterContent();
    GameObject* drone = GameObject::Create("Drone");
    auto* body = drone->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    drone->AddComponent<SphereCollider>();
    auto* ghosts = GameObject::Create("TrackGhostController")->AddComponent<TrackGhostController>();
    // One frame runs before the body is handed over, which keeps the components' start-up out of
    // the measurement.
    engine.Step(FRAME);
    ghosts->SetDroneBody(body);
    const long long before = bench::AllocationCount();
    // Calling the method directly leaves the rest of the engine frame and the physics step out of
    // the timing.
    for (auto _ : state) ghosts->FixedUpdate();
    // kAvgIterations divides the total by the iterations: 30 allocations over 1,000 calls show as
    // 0.03.
    state.counters["allocations_per_sample"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    Log::SetMinimumLevel(LogLevel::INFO);
}
BENCHMARK(BM_RecordingPoseCopyPerStep)->Unit(benchmark::kNanosecond);

void BM_SaveLongestLap(benchmark::State& state) {
    const auto folder = TempFolder();
    const std::string path = (folder / "Track.json").string();
    GhostData data;
    data.Data.push_back(LongestLap());
    // Each iteration saves to the same path, so the size read below is that of one save, not of
    // ten.
    for (auto _ : state) RaceFiles::WriteGhosts(folder.string(), path, data);
    // Has to be read before the folder is removed.
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveLongestLap)->Unit(benchmark::kMillisecond)->Iterations(10);

// Both frame benchmarks run this same body, so the difference between their times, divided by
// five, is the cost of one ghost.
void FrameWithGhosts(benchmark::State& state, int ghosts) {
    Log::SetMinimumLevel(LogLevel::ERROR);
    Engine engine;
    RegisterContent();
    auto clock = std::make_shared<testing::ManualGhostClock>();
    // The lap is built once and shared read-only by the playbacks.
    auto lap = std::make_shared<const GhostDataPerLap>(LongestLap());
    std::vector<GhostPlaybackController*> playbacks;
    for (int i = 0; i < ghosts; ++i) {
        auto* playback =
            GameObject::Create("Ghost Playback Controller")->AddComponent<GhostPlaybackController>();
        playback->SetGhostTemplate(RaceContent::GHOST_DRONE);
        playback->SetClock(clock);
        playback->PlayPlayback(lap, Color::White());
        playbacks.push_back(playback);
    }
    double now = 0;
    auto frame = [&] {
        now += FRAME;
        // The clock moves before the step, so the frame sees its own time. Replay time advances by
        // 1/60 s per frame however long the frame really takes.
        clock->Set(now);
        engine.Step(FRAME);
    };
    // Sixty untimed frames bring the replay to about 1 s before counting starts.
    for (int i = 0; i < 60; ++i) frame();
    const long long before = bench::AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    // Playback ends and one more frame runs while the engine still exists, after the counter has
    // been read.
    for (auto* playback : playbacks) playback->StopPlayback();
    engine.Step(FRAME);
    Log::SetMinimumLevel(LogLevel::INFO);
}
void BM_FrameWithFiveGhosts(benchmark::State& state) {
    FrameWithGhosts(state, GHOSTS);
}
void BM_FrameWithoutGhosts(benchmark::State& state) {
    // With no ghosts the playback loops do nothing, which leaves the empty frame as the baseline.
    FrameWithGhosts(state, 0);
}
BENCHMARK(BM_FrameWithFiveGhosts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutGhosts)->Unit(benchmark::kMicrosecond);

}  // namespace
