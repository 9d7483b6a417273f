#include "content/RaceContent.h"

#include "content/GateTemplates.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"

namespace nimbrel {

RaceControllers RaceContent::CreateRaceControllers(Transform* parent) {
    RaceControllers controllers;
    GameObject* generatorObject = GameObject::Create("TrackGeneratorController", parent);
    GameObject* spawn = GameObject::Create("Drone Spawn Point", generatorObject->GetTransform());
    GameObject* visual = GameObject::Create("Visual Gates", generatorObject->GetTransform());
    GameObject* detectors = GameObject::Create("Detection Gates", generatorObject->GetTransform());
    GameObject* lineObject = GameObject::Create("Racing Line", generatorObject->GetTransform());
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetUseWorldSpace(true);
    line->SetWidth(LINE_WIDTH, LINE_WIDTH);
    auto lineMaterial = Material::Create(Shader::LINE);
    lineMaterial->SetColor({0.2f, 0.95f, 1.0f, 0.8f});
    line->SetSharedMaterial(lineMaterial);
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
    return controllers;
}

}  // namespace nimbrel
