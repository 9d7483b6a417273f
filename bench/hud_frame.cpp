// The in-flight display and the racing-line assistance, per frame and per worker cycle.
// HudRefresh: what the display does every frame during a race (frame rate, stick view, the race time
// routine's text, speed and height pushed by the flight model), called directly; counter: heap allocations
// per refresh (0: texts are formatted on the stack). HudFrame: a whole headless frame with a race running,
// with the display on its canvas (display:1) and switched off (display:0); the difference of the two
// allocation counters is what the display and its text layout add to a frame.
// LineProjection: one worker cycle of the racing-line projection on a 12-anchor loop of about 330 m.
#include <benchmark/benchmark.h>
#include "support/CountingAllocator.h"
#include "support/FlightSetUp.h"
#include "support/HeadlessWindow.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "../tests/support/DataPackageCopy.h"
#include "content/Content.h"
#include "content/IngameScreenContent.h"
#include "content/RaceContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/math/BezierPath.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/TrackLapController.h"
#include "race/TrackLineController.h"
#include "race/TrackManager.h"
#include "screens/IngameScreen.h"

namespace {
using namespace nimbrel;

constexpr float FRAME = 1.0f / 60.0f;

IngameScreen* BuildDisplay(Engine& engine) {
    RegisterContent();
    IngameScreen* hud = bench::BuildRacingDisplay(engine);
    for (int i = 0; i < 10; ++i) engine.Step(FRAME);
    return hud;
}

void Quiet() {
    bench::UseHeadlessDrivers();
    Log::SetMinimumLevel(LogLevel::ERROR);
}

void HudRefresh(benchmark::State& state) {
    Quiet();
    testing::DataPackageCopy data;
    Engine engine;
    IngameScreen* hud = BuildDisplay(engine);
    long long allocations = 0;
    float speed = 0;
    for (auto _ : state) {
        const long long before = nimbrel::bench::AllocationCount();
        hud->LateUpdate();
        char text[32];
        speed += 0.37f;
        hud->UpdateDroneVelocity({text, FormatNumberTo(text, sizeof text, speed, "F0")});
        hud->UpdateDroneAltitude({text, FormatNumberTo(text, sizeof text, speed * 0.1f, "F0")});
        hud->UpdateLapTime({text, FormatNumberTo(text, sizeof text, speed * 0.01f, "F4")});
        allocations += nimbrel::bench::AllocationCount() - before;
    }
    state.counters["allocs_per_refresh"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void HudFrame(benchmark::State& state) {
    Quiet();
    testing::DataPackageCopy data;
    Engine engine;
    IngameScreen* hud = BuildDisplay(engine);
    // Argument 0: the same frame with the display switched off, for what the rest of the frame costs.
    if (state.range(0) == 0) hud->GetGameObject()->SetActive(false);
    for (int i = 0; i < 5; ++i) engine.Step(FRAME);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = nimbrel::bench::AllocationCount();
        engine.Step(FRAME);
        allocations += nimbrel::bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void LineProjection(benchmark::State& state) {
    Quiet();
    Engine engine;
    std::vector<Vector3> anchors;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 6.2831853f;
        anchors.push_back({60 * std::cos(a), 3 + std::sin(3 * a), 40 * std::sin(a)});
    }
    const BezierPath path(anchors);
    auto* line = GameObject::Create("Line")->AddComponent<TrackLineController>();
    const float length = path.Length();
    float along = 0;
    for (auto _ : state) {
        along = std::fmod(along + 1.2f, length);
        line->CalculationCycle(path, length, path.GetPointAtDistance(along) + Vector3{0.5f, 0.3f, 0});
        benchmark::DoNotOptimize(line->PercentageWithOffset());
    }
    state.counters["path_vertices"] = static_cast<double>(path.Vertices().size());
}

}  // namespace

BENCHMARK(HudRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(HudFrame)->ArgName("display")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineProjection)->Unit(benchmark::kMicrosecond);
