#include "content/DroneIconStudio.h"

#include "content/DroneTemplates.h"
#include "drone/RatesManager.h"
#include "drone/authoring/CameraMovement.h"
#include "drone/authoring/ImageSnapperForAssembly.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"

namespace nimbrel {

namespace {
constexpr float NEAR_CLIP = 0.02f;
constexpr float FAR_CLIP = 10.0f;
}  // namespace

DroneIconStudio DroneIconStudio::Build() {
    DroneTemplates::Register();
    DroneIconStudio studio;
    // The flight model looks its rate curves up while it wakes.
    GameObject::Create("Managers")
        ->AddComponent<RatesManager>()
        ->GenerateGraphs(DroneRates(), DroneRates(), DroneRates(), DroneRates(1.0f, 0.4f, 0.0f));

    // Parts are mostly black: a bright sky light keeps their shapes readable on a small icon.
    RenderSettings::SetAmbientLight({0.55f, 0.55f, 0.58f, 1.0f});
    RenderSettings::SetFog(false);
    GameObject* sun = GameObject::Create("Icon Light");
    sun->GetTransform()->SetEulerAngles({40.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>()->SetIntensity(1.3f);

    studio.Drone = Instantiate(DroneTemplates::DRONE, Vector3::Zero(), Quaternion::Identity());
    if (studio.Drone)
        if (auto* body = studio.Drone->GetComponent<Rigidbody>()) body->SetIsKinematic(true);

    GameObject* rig = GameObject::Create("Icon Camera");
    auto* camera = rig->AddComponent<Camera>();
    camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    camera->SetNearClipPlane(NEAR_CLIP);
    camera->SetFarClipPlane(FAR_CLIP);
    studio.Orbit = rig->AddComponent<CameraMovement>();
    studio.Orbit->mouseInput = {ORBIT_PITCH, ORBIT_HEADING};
    studio.Orbit->SetDistance(ORBIT_DISTANCE);
    if (studio.Drone) studio.Orbit->SetPivotPoint(studio.Drone->GetTransform());
    studio.Snapper = rig->AddComponent<ImageSnapperForAssembly>();
    // The icon is drawn on demand, never by the frame loop.
    camera->SetEnabled(false);
    return studio;
}

}  // namespace nimbrel
