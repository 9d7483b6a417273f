#pragma once
// The scene pieces several frame benchmarks build the same way, so each measures the same set-up.
#include "content/IngameScreenContent.h"
#include "content/RaceContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "engine/input/ControllerService.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "screens/IngameScreen.h"

namespace nimbrel::bench {
inline constexpr float SET_UP_FRAME = 1.0f / 60.0f;

// The settings store, the application and the stick pipeline a flight always has (the receiver reads it
// every frame), as the menu scene sets them up; steps until the settings files are verified.
inline SettingsManager* StartFlightServices(Engine& engine) {
    auto* settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
    GameObject* service = GameObject::Create("InputDeviceManager");
    service->SetActive(false);
    service->AddComponent<ControllerService>();
    GameObject::Create("InputManager")->AddComponent<InputManager>()->SetInputDeviceManager(service);
    GameObject::Create("JoystickManager")->AddComponent<JoystickManager>();
    settings->VerifyFiles();
    for (int i = 0; i < 20 && !settings->IsVerified(); ++i) engine.Step(SET_UP_FRAME);
    return settings;
}

// The in-flight display on its own canvas, with the stick view on and a race started, so the race-time
// routine runs from here on, every frame. Expects the content registered.
inline IngameScreen* BuildRacingDisplay(Engine& engine) {
    SettingsManager* settings = StartFlightServices(engine);
    settings->GeneralSettings().JoystickHUD = 1;
    RaceContent::CreateTrackManager();
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* screen = GameObject::CreateWith<RectTransform>("Screen", canvas->GetTransform());
    screen->GetTransformAs<RectTransform>()->StretchToParent();
    IngameScreen* hud = IngameScreenContent::Build(screen->GetTransformAs<RectTransform>());
    for (int i = 0; i < 5; ++i) engine.Step(SET_UP_FRAME);
    hud->ShowRacingHUD();
    TrackManager::Instance()->TrackLapController()->OnRaceStarted.Invoke();
    return hud;
}

// The overhead map camera drawn over the pilot's view in the top-right corner.
inline Camera* AddOverheadMapCamera(float height) {
    GameObject* overhead = GameObject::Create("Map");
    overhead->GetTransform()->SetPosition({0, height, 0});
    overhead->GetTransform()->SetEulerAngles({90, 0, 0});
    Camera* map = overhead->AddComponent<Camera>();
    map->SetDepth(1);
    map->SetClearFlags(CameraClearFlags::DEPTH);
    map->SetViewportRect({0.75f, 0.75f, 0.25f, 0.25f});
    return map;
}
}  // namespace nimbrel::bench
