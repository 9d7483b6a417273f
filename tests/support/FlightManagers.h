#pragma once
// The managers a flight on a real map needs, without the menus: content registered, factory rate curves, the
// scene loader with the map catalogue and the drone spawner.
#include "content/Content.h"
#include "core/SceneLoadManager.h"
#include "core/settings/RateSettings.h"
#include "drone/RatesManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/camera/CameraModule.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace nimbrel::testing {

struct FlightManagers {
    SceneLoadManager* Loader = nullptr;
    SpawnDroneManager* Spawner = nullptr;

    static FlightManagers Create() {
        RegisterContent();
        GameObject::Create("RatesManager")
            ->AddComponent<RatesManager>()
            ->GenerateGraphs(DroneRates(), DroneRates(), DroneRates(), DroneRates(1.0f, 0.4f, 0.0f));
        FlightManagers managers;
        managers.Loader = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        managers.Loader->SetMaps(CreateMapCatalogue());
        managers.Spawner = GameObject::Create("SpawnDroneManager")->AddComponent<SpawnDroneManager>();
        return managers;
    }

    // The engine camera of the drone's FPV camera part; the part gets one when it has none yet.
    static Camera* DroneCamera(GameObject* drone) {
        if (Camera* camera = drone->GetComponentInChildren<Camera>(true)) return camera;
        auto* module = drone->GetComponentInChildren<CameraModule>(true);
        if (!module) return nullptr;
        Camera* camera = module->GetGameObject()->AddComponent<Camera>();
        camera->SetNearClipPlane(0.03f);
        camera->SetFieldOfView(100.0f);
        return camera;
    }
};

}  // namespace nimbrel::testing
