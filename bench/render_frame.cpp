// One rendered frame of a map-sized scene: 500 objects (ground tiles, gates, poles, boxes, trees) in four
// materials, a sun with shadows and three cameras (the pilot's view with post-processing, a chase view into a
// render target, a small overhead map). Runs on the software GL through SDL's offscreen driver.
// Counters: draw calls and objects drawn per frame, and heap allocations per frame (0 in steady state).
// "Submission" renders at a tiny scale so the figure is the CPU cost of traversal, culling, sorting and draw
// submission; "Full" renders 1280x720 and includes llvmpipe's rasterisation (glFinish).
#include <benchmark/benchmark.h>
#include "support/CountingAllocator.h"
#include "support/FlightSetUp.h"
#include "support/HeadlessWindow.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
using namespace nimbrel;

constexpr int OBJECTS = 500;

void BuildMap(bool ownMaterials) {
    std::shared_ptr<Mesh> meshes[] = {Mesh::CreatePlane(20, 20), Mesh::CreateFrame(3, 3, 0.25f, 0.25f),
                                      Mesh::CreateCylinder(0.1f, 4, 12), Mesh::CreateBox(),
                                      Mesh::CreateSphere(1, 12, 8)};
    std::shared_ptr<Material> materials[4];
    const Color colors[4] = {{0.3f, 0.6f, 0.3f}, {1, 0.5f, 0}, {0.7f, 0.7f, 0.7f}, {0.2f, 0.4f, 0.9f}};
    for (int i = 0; i < 4; ++i) {
        materials[i] = Material::Create(Shader::LIT);
        materials[i]->SetColor(colors[i]);
    }
    for (int i = 0; i < OBJECTS; ++i) {
        int kind = i % 5;
        GameObject* go = CreateMeshObject("Object", meshes[kind], materials[kind % 4]);
        float x = static_cast<float>((i * 37) % 200) - 100.0f, z = static_cast<float>((i * 53) % 200) - 60.0f;
        go->GetTransform()->SetPosition({x, kind == 0 ? 0.0f : 1.5f, z});
        go->GetTransform()->SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        if (ownMaterials) go->GetComponent<MeshRenderer>()->GetMaterial()->SetColor(colors[i % 4]);
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->SetShadows(LightShadows::SOFT);
    GameObject::Create("Volume")->AddComponent<PostProcessVolume>()->Profile()->AddSettings<MotionBlur>();

    GameObject* pilot = GameObject::Create("Pilot");
    pilot->GetTransform()->SetPosition({0, 2, -70});
    pilot->AddComponent<Camera>()->SetFieldOfView(100);
    pilot->AddComponent<PostProcessLayer>();

    GameObject* chase = GameObject::Create("Chase");
    chase->GetTransform()->SetPosition({0, 5, -78});
    chase->GetTransform()->LookAt({0, 2, -60});
    Camera* chaseCamera = chase->AddComponent<Camera>();
    chaseCamera->SetTargetTexture(std::make_shared<RenderTexture>(256, 256, 24));

    bench::AddOverheadMapCamera(120);
}

void RenderFrame(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    const bool ownMaterials = state.range(1) != 0;
    bench::UseHeadlessDrivers();
    Log::SetMinimumLevel(LogLevel::WARNING);
    RenderQuality::Reset();
    RenderQuality::SetRenderScale(full ? 1.0f : 0.1f);
    RenderQuality::SetShadowResolution(full ? ShadowResolution::MEDIUM : ShadowResolution::LOW);
    {
        Engine engine;
        auto window = bench::OpenHiddenWindow(state);
        if (!window) return;
        RenderSystem& renderer = engine.GetSystem<RenderSystem>();
        renderer.SetPresentToWindow(false);
        BuildMap(ownMaterials);
        for (int i = 0; i < 5; ++i) engine.Step(1.0f / 60.0f);
        glFinish();

        long long allocations = 0;
        for (auto _ : state) {
            long long before = nimbrel::bench::AllocationCount();
            engine.Step(1.0f / 60.0f);
            allocations += nimbrel::bench::AllocationCount() - before;
            if (full) glFinish();
        }
        const RenderStats& stats = renderer.LastFrameStats();
        state.counters["draw_calls"] = stats.DrawCalls;
        state.counters["objects_drawn"] = stats.Instances;
        state.counters["shadow_casters"] = stats.ShadowCasters;
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    }
    RenderQuality::Reset();
}

// Our own share of a frame without any GL: traversal, culling, batching order of three cameras.
void CullAndSort(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::WARNING);
    Engine engine;
    RenderSystem& renderer = engine.GetSystem<RenderSystem>();
    BuildMap(false);
    engine.Step(1.0f / 60.0f);
    std::vector<Camera*> cameras = Camera::AllCameras();
    int visible = 0;
    long long allocations = 0;
    for (auto _ : state) {
        long long before = nimbrel::bench::AllocationCount();
        visible = 0;
        for (Camera* camera : cameras) visible += renderer.CollectDraws(*camera);
        allocations += nimbrel::bench::AllocationCount() - before;
    }
    state.counters["draws_visible"] = visible;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

}  // namespace

BENCHMARK(CullAndSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(RenderFrame)
    ->ArgNames({"full", "own_materials"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
