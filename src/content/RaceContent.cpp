/*
 * Builds the object tree a race runs on and registers the look of the ghost drone.
 * CreateTrackManager makes a root object and hands its transform to CreateRaceControllers, which
 * creates the generator first, since the lap, highscore, ghost and line controllers are all given
 * a pointer to it. The highscore and ghost objects stay inactive until they are wired, while the
 * racing line's renderer is shared by the generator and the two components on the line's own
 * object. RegisterTemplates stands apart: it stores callbacks under the two names the ghost
 * controller is given, and each callback fills in the object passed to it.
 */
#include "content/RaceContent.h"

#include "content/GateTemplates.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "race/GhostTrailColourSetter.h"
#include "race/LineRendererShader.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackGhostController.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackLapController.h"
#include "race/TrackLineController.h"
#include "race/TrackManager.h"

namespace nimbrel {
namespace {

// The racing line shows the stretch ahead of the published lap fraction, fading out towards its end. The
// line's texture coordinate runs 0..1 along the loop.
// A ghost's trails: broad at the drone and fading to nothing over a second and a half of flight.
constexpr float GHOST_TRAIL_WIDTH = 0.3f;
constexpr float GHOST_TRAIL_LIFETIME = 1.5f;
// Offset of each trail to its side of the drone. With trails 0.3 wide the left one covers -0.25 to
// 0.05 and the right one -0.05 to 0.25, so they overlap by 0.1 in the middle and read as one broad
// band.
constexpr float GHOST_TRAIL_SPREAD = 0.1f;
constexpr float GHOST_HALO_RADIUS = 0.45f;
constexpr float GHOST_HALO_OPACITY = 0.55f;

// `ahead` is the distance along the loop from the lap point forwards, wrapped past the finish.
// With the point at 0.9 and a portion of 20, a fragment at 0.05 is 0.15 ahead and is drawn with a
// fade of (1 - 0.75) * 1.5 = 0.375, while one at 0.85 counts as 0.95 ahead and is discarded. The
// factor 1.5 keeps the first third of the stretch at full strength. A portion of zero is discarded
// before anything is divided by it.
constexpr const char* RACING_LINE_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform float _PercentagePoint;
uniform float _PercentageOfViewablePortion;
out vec4 o_Color;
void main() {
    float portion = _PercentageOfViewablePortion / 100.0;
    float ahead = fract(v_UV.x - _PercentagePoint + 1.0);
    if (portion <= 0.0 || ahead > portion) discard;
    float fade = clamp((1.0 - ahead / portion) * 1.5, 0.0, 1.0);
    o_Color = _Color * v_Color * vec4(1.0, 1.0, 1.0, fade);
}
)";

// Looks the shader up by name first and registers it after building it, so later calls share one
// shader instead of compiling another.
std::shared_ptr<Shader> RacingLineShader() {
    if (std::shared_ptr<Shader> known = Shader::TryFind(RaceContent::RACING_LINE_SHADER)) return known;
    RenderState state;
    state.Blend = BlendMode::ALPHA;
    // The faded end of the line is still drawn as fragments; writing their depth would hide
    // transparent things drawn later behind them.
    state.DepthWrite = false;
    state.Cull = CullMode::OFF;
    state.Queue = RenderState::QUEUE_TRANSPARENT;
    std::shared_ptr<Shader> shader =
        Shader::CreateLineSurface(RaceContent::RACING_LINE_SHADER, RACING_LINE_FRAGMENT, state);
    Shader::Register(shader);
    return shader;
}

// Wired before it is enabled, so its first subscriptions find the controllers it was given.
template <class Controller, class Wiring>
Controller* AddWired(const char* name, Transform* parent, Wiring wire) {
    GameObject* object = GameObject::Create(name, parent);
    // Must come before AddComponent: on an active object the component would be enabled there and
    // then, ahead of `wire`.
    object->SetActive(false);
    auto* controller = object->AddComponent<Controller>();
    wire(*controller);
    object->SetActive(true);
    return controller;
}

}  // namespace

RaceControllers RaceContent::CreateRaceControllers(Transform* parent) {
    RaceControllers controllers;
    GameObject* generatorObject = GameObject::Create("TrackGeneratorController", parent);
    GameObject* spawn = GameObject::Create("Drone Spawn Point", generatorObject->GetTransform());
    GameObject* visual = GameObject::Create("Visual Gates", generatorObject->GetTransform());
    GameObject* detectors = GameObject::Create("Detection Gates", generatorObject->GetTransform());
    GameObject* lineObject = GameObject::Create("Racing Line", generatorObject->GetTransform());
    auto* line = lineObject->AddComponent<LineRenderer>();
    // The line's points are taken as world positions, so the transforms above the line object do
    // not shift them.
    line->SetUseWorldSpace(true);
    line->SetWidth(LINE_WIDTH, LINE_WIDTH);
    auto lineMaterial = std::make_shared<Material>(RacingLineShader());
    lineMaterial->SetColor({0.2f, 0.95f, 1.0f, 0.8f});
    line->SetSharedMaterial(lineMaterial);
    // Starts hidden, as there is no track to draw yet.
    line->SetEnabled(false);

    auto* generator = generatorObject->AddComponent<TrackGeneratorController>();
    generator->SetParents(spawn->GetTransform(), visual->GetTransform(), detectors->GetTransform());
    generator->SetLineRenderer(line);
    generator->SetPrefabDetectionGate(GateTemplates::DETECTION_GATE);
    generator->SetPrefabsVisualGates({GateTemplates::SQUARE, GateTemplates::ARCH, GateTemplates::FLAGS});
    controllers.Generator = generator;

    auto* lap = GameObject::Create("TrackLapController", parent)->AddComponent<TrackLapController>();
    lap->SetTrackGeneratorController(generator);
    controllers.Lap = lap;

    // The lambdas capture locals by reference, which holds because AddWired calls them before it
    // returns and does not keep them.
    controllers.Highscore = AddWired<TrackHighscoreController>(
        "TrackHighscoreController", parent,
        [&](TrackHighscoreController& highscore) { highscore.SetControllers(generator, lap); });
    controllers.Ghost =
        AddWired<TrackGhostController>("TrackGhostController", parent, [&](TrackGhostController& ghost) {
            ghost.SetControllers(generator, lap);
            // Templates are passed by name, the same two names that RegisterTemplates fills.
            ghost.SetTemplates(EMPTY_POOL_OBJECT, GHOST_DRONE);
        });

    lineObject->AddComponent<LineRendererShader>()->SetRenderer(line);
    auto* lineController = lineObject->AddComponent<TrackLineController>();
    lineController->SetLineRenderer(line);
    lineController->SetTrackGeneratorController(generator);
    controllers.Line = lineController;
    return controllers;
}

TrackManager* RaceContent::CreateTrackManager() {
    GameObject* root = GameObject::Create("TrackManager");
    auto* manager = root->AddComponent<TrackManager>();
    RaceControllers controllers = CreateRaceControllers(root->GetTransform());
    // The ghost and line controllers are not handed over; they already hold the generator from
    // their own wiring.
    manager->SetControllers(controllers.Generator, controllers.Lap, controllers.Highscore);
    return manager;
}

void RaceContent::RegisterTemplates() {
    Templates::Register(EMPTY_POOL_OBJECT, [](GameObject&) {});
    // The materials are made inside the callback, so each run gets its own set and colouring one
    // ghost leaves the others as they are.
    Templates::Register(GHOST_DRONE, [](GameObject& root) {
        // A see-through drone: body, arms and four motors, no colliders and no body of its own. It takes its
        // lap's colour when it is replayed; a drone a quarter of a metre across is a few pixels at race
        // distance, so its two broad trails carry the colour the pilot sees from far behind.
        auto shell = Material::Create(Shader::UNLIT_TRANSPARENT);
        // One material for the body, arms and motors: a single colour change reaches all seven
        // parts.
        shell->SetColor({1.0f, 1.0f, 1.0f, GhostTrailColourSetter::BODY_OPACITY});
        auto part = [&](const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, Quaternion rotation) {
            GameObject* go = CreateMeshObject(name, std::move(mesh), shell, root.GetTransform());
            go->GetTransform()->SetLocalPosition(at);
            go->GetTransform()->SetLocalRotation(rotation);
            go->GetComponent<MeshRenderer>()->SetCastShadows(ShadowCastingMode::OFF);
        };
        part("Body", Mesh::CreateBox({0.09f, 0.04f, 0.13f}), {}, Quaternion::Identity());
        // The arms cross at right angles. Half of an arm's 0.25 length, turned by 45 degrees, ends
        // at 0.125 * 0.707 = 0.088 on both axes, which is where the motors are placed; change the
        // length and the motor offsets together.
        for (float yaw : {45.0f, -45.0f})
            part("Arm", Mesh::CreateBox({0.03f, 0.006f, 0.25f}), {}, Quaternion::Euler(0, yaw, 0));
        for (float x : {-0.088f, 0.088f})
            for (float z : {-0.088f, 0.088f})
                part("Motor", Mesh::CreateCylinder(0.05f, 0.01f, 16), {x, 0.015f, z}, Quaternion::Identity());
        // A soft ball of the lap's colour round the drone: the mark the pilot looks for from far behind.
        auto halo = Material::Create(Shader::UNLIT_TRANSPARENT);
        // Separate from the shell's material because its opacity differs, though both are given to
        // the colour setter below.
        halo->SetColor({1.0f, 1.0f, 1.0f, GHOST_HALO_OPACITY});
        CreateMeshObject("Halo", Mesh::CreateSphere(GHOST_HALO_RADIUS, 16, 10), halo, root.GetTransform())
            ->GetComponent<MeshRenderer>()
            ->SetCastShadows(ShadowCastingMode::OFF);
        // Index 0 is the left trail and 1 the right, the order in which SetTrails receives them.
        TrailRenderer* trails[2] = {};
        for (int i = 0; i < 2; ++i) {
            GameObject* trail =
                GameObject::Create(i == 0 ? "Trail Left" : "Trail Right", root.GetTransform());
            trail->GetTransform()->SetLocalPosition(
                {i == 0 ? -GHOST_TRAIL_SPREAD : GHOST_TRAIL_SPREAD, 0.0f, -0.06f});
            auto* renderer = trail->AddComponent<TrailRenderer>();
            auto material = Material::Create(Shader::UNLIT_TRANSPARENT);
            material->SetColor({1, 1, 1, 0.85f});
            renderer->SetSharedMaterial(material);
            renderer->SetLifetime(GHOST_TRAIL_LIFETIME);
            renderer->SetWidth(GHOST_TRAIL_WIDTH, 0.0f);
            trails[i] = renderer;
        }
        auto* colours = root.AddComponent<GhostTrailColourSetter>();
        colours->SetTrails(trails[0], trails[1]);
        colours->SetBodyMaterials({shell, halo});
    });
}

}  // namespace nimbrel
