// One frame of the stick pipeline with a connected (virtual) calibrated radio: the input system's event pump
// and axis read, the input manager's buffer refresh and the joystick manager's commands. Reports ns per frame
// and heap allocations per frame (must be 0 in steady state), next to an empty headless frame as the
// baseline.
#include "support/CountingAllocator.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualController.h"
#include "engine/io/AppPaths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"


namespace {
using namespace nimbrel;

constexpr float FRAME = 1.0f / 60.0f;

JoystickSettings CalibratedRadio() {
    JoystickSettings js;
    js.FillWithEditorValues();
    js.JoystickName = "Bench Radio - Bench Radio";
    js.IsCalibrated = true;
    js.IsRadioTransmitter = true;
    for (int channel = 0; channel < 4; ++channel) js.Axis.push_back({channel, -1.0f, 1.0f, 0.0f});
    js.IndexRoll = 0;
    js.IndexPitch = 1;
    js.IndexThrottle = 2;
    js.IndexYaw = 3;
    js.IndexArm = 4;
    js.IndexFlightMode = 5;
    js.IndexReset = 6;
    return js;
}

// The managers as the scene wires them, with the stored calibration in place of the verified file (the
// benchmark must not write into the user's data folder).
struct Rig {
    Engine engine;
    VirtualController radio{{.Name = "Bench Radio", .VendorId = 0x0483, .AxisCount = 8}};
    JoystickManager* joystick = nullptr;

    Rig() {
        Log::SetMinimumLevel(LogLevel::WARNING);
        const auto folder = std::filesystem::temp_directory_path() / "nimbrel-bench-stick-pipeline";
        std::filesystem::create_directories(folder / "SimData" / "Settings" / "Rates");
        SetPersistentDataPathOverride((folder / "files").string());
        Input::SetPhysicalControllersIgnored(true);
        auto* settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        settings->SetJoystickSettings(CalibratedRadio());
        GameObject* service = GameObject::Create("Input Device Manager");
        service->SetActive(false);
        service->AddComponent<ControllerService>();
        GameObject::Create("Input Manager")->AddComponent<InputManager>()->SetInputDeviceManager(service);
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        joystick->CopyJoystickSettings();
        radio.SetAxis(0, 0.3f);
        radio.SetAxis(1, -0.2f);
        radio.SetAxis(2, -0.5f);
        radio.SetAxis(3, 0.1f);
        for (int i = 0; i < 10; ++i) engine.Step(FRAME);
    }
};

void ReportAllocations(benchmark::State& state, long long before, long long frames) {
    const long long allocations = nimbrel::bench::AllocationCount() - before;
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10; ++i) engine.Step(FRAME);
    const long long before = nimbrel::bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(FRAME);
        ++frames;
    }
    ReportAllocations(state, before, frames);
}
BENCHMARK(BM_EmptyHeadlessFrame);

// The whole frame: SDL pump and axis read, buffer refresh, commands.
void BM_FrameWithStickPipeline(benchmark::State& state) {
    Rig rig;
    if (InputManager::Instance()->ReadInput().size() != 20 || rig.joystick->Throttle() == 0) {
        state.SkipWithError("the virtual radio did not reach the pipeline");
        return;
    }
    const long long before = nimbrel::bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        rig.engine.Step(FRAME);
        benchmark::DoNotOptimize(rig.joystick->Throttle());
        ++frames;
    }
    ReportAllocations(state, before, frames);
}
BENCHMARK(BM_FrameWithStickPipeline);

// The two managers' share alone: buffer refresh from the engine axes and the calibrated pipeline.
void BM_StickPipelineOnly(benchmark::State& state) {
    Rig rig;
    InputManager* input = InputManager::Instance();
    const long long before = nimbrel::bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        input->Update();
        rig.joystick->Update();
        benchmark::DoNotOptimize(rig.joystick->Roll());
        ++frames;
    }
    ReportAllocations(state, before, frames);
}
BENCHMARK(BM_StickPipelineOnly);

}  // namespace
