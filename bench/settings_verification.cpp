// The settings store's start-up: verifying and applying the five settings files from a warm disk, one step
// per frame. Reports µs per full verification and the longest single frame of it (must stay far below 16 ms),
// plus the apply alone, which writes four files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
using namespace nimbrel;
using Clock = std::chrono::steady_clock;

constexpr int VERIFICATION_FRAMES = 8;

// A data tree with the five files and three presets, written once; the runs only read and rewrite them.
class WarmDataTree {
public:
    WarmDataTree() {
        _folder = std::filesystem::temp_directory_path() / "nimbrel-bench-settings";
        std::filesystem::remove_all(_folder);
        SetPersistentDataPathOverride((_folder / "files").string());
        Log::SetMinimumLevel(LogLevel::WARNING);
        RateSettings preset;
        preset.FillWithEditorValues();
        for (int profile = 0; profile < 3; ++profile) {
            preset.RateProfile = profile;
            FileSystem::WriteAllText(
                NimbrelPaths::GetRateProfilesDirectoryPath() + "/Preset" + std::to_string(profile) + ".json",
                ToJson(preset, true));
        }
        Engine engine;
        SettingsManager* store = GameObject::Create("Settings")->AddComponent<SettingsManager>();
        store->VerifyFiles();
        engine.RunFrames(VERIFICATION_FRAMES, 1.0f / 60.0f);
    }
    ~WarmDataTree() {
        SetPersistentDataPathOverride("");
        std::filesystem::remove_all(_folder);
    }

private:
    std::filesystem::path _folder;
};

void BM_FullVerification(benchmark::State& state) {
    WarmDataTree tree;
    Engine engine;
    double longestFrame = 0;
    double frameTotals[VERIFICATION_FRAMES] = {};
    for (auto _ : state) {
        GameObject* holder = GameObject::Create("Settings");
        SettingsManager* store = holder->AddComponent<SettingsManager>();
        store->VerifyFiles();
        for (int frame = 0; frame < VERIFICATION_FRAMES; ++frame) {
            auto begin = Clock::now();
            engine.Step(1.0f / 60.0f);
            double micros = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
            frameTotals[frame] += micros;
            longestFrame = std::max(longestFrame, micros);
        }
        if (!store->IsVerified()) state.SkipWithError("verification did not finish");
        DestroyImmediate(holder);
    }
    // Frames 1 to 7 read, upgrade and write at most one file; the last one applies and writes four.
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    double fileFrame = 0;
    for (int frame = 0; frame + 1 < VERIFICATION_FRAMES; ++frame)
        fileFrame = std::max(fileFrame, frameTotals[frame] / runs);
    state.counters["file_frame_us"] = fileFrame;
    state.counters["apply_frame_us"] = frameTotals[VERIFICATION_FRAMES - 1] / runs;
    state.counters["longest_frame_us"] = longestFrame;
}
BENCHMARK(BM_FullVerification)->Unit(benchmark::kMicrosecond);

// Applying unchanged settings: the four files already hold the applied values.
void BM_ApplyUnchanged(benchmark::State& state) {
    WarmDataTree tree;
    Engine engine;
    SettingsManager* store = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    store->UnapliedGeneralSettings().FillWithEditorValues();
    store->ApplySettings();
    for (auto _ : state) store->ApplySettings();
}
BENCHMARK(BM_ApplyUnchanged)->Unit(benchmark::kMicrosecond);

// Applying after an edit of every record, as the settings screen's apply button does: the frame's share of
// it, while the four flushed replaces go to the user-file queue.
void BM_ApplyChanged(benchmark::State& state) {
    WarmDataTree tree;
    Engine engine;
    SettingsManager* store = GameObject::Create("Settings")->AddComponent<SettingsManager>();
    float step = 0;
    for (auto _ : state) {
        step = step == 0 ? 1.0f : 0.0f;
        store->UnapliedGeneralSettings().DroneMotors = -15.0f + step;
        store->UnapliedDroneSettings().CameraAngle = 30.0f + step;
        store->UnapliedVideoSettings().FrameLimiter = 60 + static_cast<int>(step);
        store->UnapliedRateSettings().PitchRate.RCRate = 1.0f + step;
        store->ApplySettings();
        // The saves run off the frame loop; one apply per click, so each finishes before the next.
        state.PauseTiming();
        store->WaitForFileWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
