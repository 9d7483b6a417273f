// A frame of a flight as the pilot sees it: the drone on the Stadium map, seen through its FPV camera at
// 1920x1080 with every image effect on (post-processing with motion blur, fish-eye with side bars, the
// analogue-video look), on the software GL through SDL's offscreen driver.
// "full" renders at full size and waits for llvmpipe (glFinish); "submission" renders at a tiny scale, so the
// figure is what our own code costs on the CPU (frame logic, flight model, culling, draw and effect
// submission) plus the effect's fixed 382x576 pass; "logic" is the same frame without any GL context.
// Counter: heap allocations per frame (0 in steady state).
#include <benchmark/benchmark.h>
#include "support/CountingAllocator.h"
#include "support/FlightSetUp.h"
#include "support/HeadlessWindow.h"

#include <cstdlib>
#include <memory>

#include "../tests/support/DataPackageCopy.h"
#include "../tests/support/FlightManagers.h"
#include "content/ContentNames.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace {
using namespace nimbrel;

constexpr float FRAME = 1.0f / 60.0f;

enum Mode { LOGIC, SUBMISSION, FULL };

// Loads the map, lets the drone assemble and turns every camera effect on through the settings store.
bool StartFlight(Engine& engine) {
    testing::FlightManagers managers = testing::FlightManagers::Create();
    SettingsManager* settings = bench::StartFlightServices(engine);
    managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
    for (int i = 0; i < 30; ++i) engine.Step(FRAME);
    if (!managers.Spawner->DroneInstance()) return false;
    settings->UnapliedGeneralSettings().PostProcessing = 1;
    settings->UnapliedGeneralSettings().CameraNoise = 1;
    settings->UnapliedVideoSettings().MotionBlur = 1;
    settings->UnapliedDroneSettings().CameraFisheyeAmount = 0.9f;
    settings->ApplySettings();
    for (int i = 0; i < 20; ++i) engine.Step(FRAME);
    return true;
}

void FpvCameraFrame(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    bench::UseHeadlessDrivers();
    Log::SetMinimumLevel(LogLevel::ERROR);
    testing::DataPackageCopy data;
    {
        Engine engine;
        std::unique_ptr<Window> window;
        if (mode != LOGIC) {
            window = bench::OpenHiddenWindow(state, 1920, 1080);
            if (!window) return;
            engine.GetSystem<RenderSystem>().SetPresentToWindow(false);
        }
        if (!StartFlight(engine)) {
            state.SkipWithError("no drone");
            return;
        }
        // Applying the video settings sets the render scale; the mode sets its own afterwards.
        RenderQuality::SetRenderScale(mode == FULL ? 1.0f : 0.05f);
        for (int i = 0; i < 10; ++i) engine.Step(FRAME);
        if (window) glFinish();

        long long allocations = 0;
        for (auto _ : state) {
            const long long before = nimbrel::bench::AllocationCount();
            engine.Step(FRAME);
            allocations += nimbrel::bench::AllocationCount() - before;
            if (mode == FULL) glFinish();
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    }
    RenderQuality::Reset();
}

}  // namespace

BENCHMARK(FpvCameraFrame)
    ->ArgName("mode")
    ->Arg(LOGIC)
    ->Arg(SUBMISSION)
    ->Arg(FULL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
