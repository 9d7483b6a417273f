// One 1280x720 race frame on the main thread: the in-flight display, five ghosts' trails and the racing line
// over a small map, rendered by the pilot's camera and the overhead map. Runs on the software GL through
// SDL's offscreen driver. Reports the main thread's CPU time per frame (the CPU column), heap allocations per
// frame and how often the racing line's mesh was filled per frame (0 once a static line is uploaded).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "../tests/support/DataPackageCopy.h"
#include "content/Content.h"
#include "content/IngameScreenContent.h"
#include "content/RaceContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "screens/IngameScreen.h"
#include "support/CountingAllocator.h"
#include "support/FlightSetUp.h"
#include "support/HeadlessWindow.h"

namespace {
using namespace nimbrel;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int GHOSTS = 5;
constexpr int LINE_POINTS = 1200;  // a long authored track's racing line
constexpr float RING_RADIUS = 60.0f;
constexpr float GHOST_SPEED = 0.35f;  // radians per second

Vector3 OnRing(float angle, float height) {
    return {RING_RADIUS * std::sin(angle), height + 2.0f * std::sin(3.0f * angle),
            RING_RADIUS * std::cos(angle)};
}

IngameScreen* BuildDisplay(Engine& engine) {
    RegisterContent();
    return bench::BuildRacingDisplay(engine);
}

// The racing line the race content builds, through a wavy ring, shown whole.
LineRenderer* ShowRacingLine() {
    LineRenderer* line = TrackManager::Instance()->TrackGeneratorController()->GetLineRenderer();
    std::vector<Vector3> points;
    for (int i = 0; i < LINE_POINTS; ++i)
        points.push_back(OnRing(2.0f * Mathf::PI * static_cast<float>(i) / LINE_POINTS, 4.0f));
    line->SetPositions(points);
    line->SetLoop(true);
    line->SetEnabled(true);
    Material* material = line->SharedMaterial();
    material->SetFloat(Shader::PropertyToId("_PercentagePoint"), 0.0f);
    material->SetFloat(Shader::PropertyToId("_PercentageOfViewablePortion"), 100.0f);
    return line;
}

std::vector<Transform*> AddGhosts() {
    std::vector<Transform*> ghosts;
    for (int i = 0; i < GHOSTS; ++i) {
        GameObject* ghost = GameObject::Create("Ghost");
        auto* trail = ghost->AddComponent<TrailRenderer>();
        trail->SetLifetime(4.0f);
        trail->SetColors({0.9f, 0.3f, 0.2f, 0.8f}, {0.9f, 0.3f, 0.2f, 0.0f});
        ghosts.push_back(ghost->GetTransform());
    }
    return ghosts;
}

void BuildMap() {
    std::shared_ptr<Material> ground = Material::Create(Shader::LIT);
    ground->SetColor({0.3f, 0.55f, 0.3f});
    CreateMeshObject("Ground", Mesh::CreatePlane(200, 200, 4), ground);
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* pilot = GameObject::Create("Pilot");
    pilot->GetTransform()->SetPosition({0, 12, -95});
    pilot->GetTransform()->LookAt({0, 3, 0});
    pilot->AddComponent<Camera>()->SetFieldOfView(100);
    bench::AddOverheadMapCamera(150);
}

void RaceFrame(benchmark::State& state) {
    bench::UseHeadlessDrivers();
    Log::SetMinimumLevel(LogLevel::ERROR);
    testing::DataPackageCopy data;
    {
        Engine engine;
        auto window = bench::OpenHiddenWindow(state);
        if (!window) return;
        engine.GetSystem<RenderSystem>().SetPresentToWindow(false);
        BuildDisplay(engine);
        BuildMap();
        LineRenderer* line = ShowRacingLine();
        std::vector<Transform*> ghosts = AddGhosts();
        float angle = 0;
        auto frame = [&] {
            angle += GHOST_SPEED * FRAME;
            for (size_t i = 0; i < ghosts.size(); ++i)
                ghosts[i]->SetPosition(OnRing(angle - 0.3f * static_cast<float>(i), 4.5f));
            engine.Step(FRAME);
            glFinish();
        };
        // Long enough for every trail to reach its full length.
        for (int i = 0; i < 300; ++i) frame();
        long long allocations = 0;
        const int buildsBefore = line->MeshBuilds();
        for (auto _ : state) {
            const long long before = nimbrel::bench::AllocationCount();
            frame();
            allocations += nimbrel::bench::AllocationCount() - before;
        }
        const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["line_builds_per_frame"] =
            static_cast<double>(line->MeshBuilds() - buildsBefore) / frames;
    }
    Log::SetMinimumLevel(LogLevel::INFO);
}

}  // namespace

BENCHMARK(RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
