#include "content/DroneTemplates.h"

#include "content/AudioAssets.h"
#include "content/CameraEffects.h"
#include "content/DroneSounds.h"
#include "content/Layers.h"
#include "drone/assembly/FrameModule.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/camera/CameraVHSFilter.h"
#include "drone/camera/RDCamera.h"
#include "drone/electronics/Battery.h"
#include "drone/electronics/FlightController.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/Receiver.h"
#include "drone/electronics/Sensors.h"
#include "drone/electronics/SimpleParts.h"
#include "drone/electronics/SpeedController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace nimbrel {

namespace {

// Part weights without a part file of their own, in grams.
constexpr float ESC_WEIGHT = 6;
constexpr float ANTENNA_WEIGHT = 10;
constexpr float HD_CAMERA_WEIGHT = 70;
constexpr float RECEIVER_WEIGHT = 3;
constexpr float FLIGHT_CONTROLLER_WEIGHT = 8;

// The FPV lens sees from a few centimetres (the frame's arms stay out of view) to the far side of a map.
constexpr float FPV_NEAR_CLIP = 0.03f;
constexpr float FPV_FAR_CLIP = 1500.0f;
// Until the settings reach it on the first frame.
constexpr float FPV_FIELD_OF_VIEW = 70.0f;

GameObject* Child(GameObject& parent, const char* name, int layer = Layers::DRONE_BODY) {
    GameObject* child = GameObject::Create(name, parent.GetTransform());
    child->SetLayer(layer);
    return child;
}

// What the parts look like: a few primitives in carbon, metal and plastic colours. Each drone gets its own
// materials, so nothing outlives the engine that drew it.
constexpr Color CARBON{0.08f, 0.08f, 0.09f};
constexpr Color METAL{0.55f, 0.57f, 0.6f};
constexpr Color PACK{0.85f, 0.45f, 0.05f};
constexpr Color PLASTIC{0.15f, 0.15f, 0.15f};

std::shared_ptr<Material> Solid(Color color) {
    auto material = Material::Create(Shader::LIT);
    material->SetColor(color);
    return material;
}

MeshRenderer* Show(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, Vector3 offset = Vector3::Zero(),
                   Quaternion rotation = Quaternion::Identity()) {
    GameObject* shape = Child(parent, name);
    shape->GetTransform()->SetLocalPosition(offset);
    shape->GetTransform()->SetLocalRotation(rotation);
    shape->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* renderer = shape->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// A collider sits on a part's root or a direct child: only those get the drone-body layer, and the gates look
// two levels up from the collider for the drone root.
void AddBox(GameObject& parent, const char* name, Vector3 size) {
    Child(parent, name)->AddComponent<BoxCollider>()->SetSize(size);
}

void BuildDrone(GameObject& root) {
    root.SetTag(Layers::PLAYER_TAG);
    root.SetLayer(Layers::DRONE_BODY);
    auto* assembler = root.AddComponent<RealDroneAssembler>();
    assembler->FrameTemplates = {"Frame5inch"};
    assembler->MotorTemplates = {"Motor2306"};
    assembler->EscTemplates = {"Esc35A"};
    assembler->CameraTemplates = {"FpvCamera"};
    assembler->AntenaTemplates = {"Antenna"};
    assembler->BatteryTemplates = {"Battery4S1500"};
    assembler->ExtraCameraTemplates = {"ExtraCamera"};
    assembler->ReceiverTemplates = {"Receiver"};
    assembler->FlightControllerTemplates = {"FlightController"};
    assembler->GyroscopeTemplates = {"Gyroscope"};
    assembler->AccelerometerTemplates = {"Accelerometer"};
    DroneSounds::AddManoeuvreNoise(root);
}

void BuildFrame(GameObject& root) {
    root.SetLayer(Layers::DRONE_BODY);
    auto* frame = root.AddComponent<RDFrame>();
    frame->FrameProfileName = "Frame5inch";
    // Carbon plates and the stack; the arms reach the motors, which carry their own colliders.
    AddBox(root, "Body", {0.2f, 0.03f, 0.2f});
    Show(root, "Plates", Mesh::CreateBox({0.09f, 0.03f, 0.13f}), Solid(CARBON));
    for (float yaw : {45.0f, -45.0f})
        Show(root, "Arm", Mesh::CreateBox({0.03f, 0.005f, 0.24f}), Solid(CARBON), Vector3::Zero(),
             Quaternion::Euler(0, yaw, 0));
    frame->RearRightMotorPosition = Child(root, "RearRightMotorPosition")->GetTransform();
    frame->FrontRightMotorPosition = Child(root, "FrontRightMotorPosition")->GetTransform();
    frame->RearLeftMotorPosition = Child(root, "RearLeftMotorPosition")->GetTransform();
    frame->FrontLeftMotorPosition = Child(root, "FrontLeftMotorPosition")->GetTransform();
    frame->RearRightEscPosition = Child(root, "RearRightEscPosition")->GetTransform();
    frame->FrontRightEscPosition = Child(root, "FrontRightEscPosition")->GetTransform();
    frame->RearLeftEscPosition = Child(root, "RearLeftEscPosition")->GetTransform();
    frame->FrontLeftEscPosition = Child(root, "FrontLeftEscPosition")->GetTransform();
    // The FPV camera's anchor comes before the extra camera's: the first camera under the drone is the
    // pilot's.
    frame->CameraPosition = Child(root, "CameraPosition")->GetTransform();
    frame->AntenaPosition = Child(root, "AntenaPosition")->GetTransform();
    frame->BatteryPosition = Child(root, "BatteryPosition")->GetTransform();
    frame->ExtraCameraPosition = Child(root, "ExtraCameraPosition")->GetTransform();
    frame->ExtraCameraPosition->SetLocalPosition({0.0f, 0.045f, 0.04f});
}

void BuildMotor(GameObject& root) {
    root.SetLayer(Layers::DRONE_BODY);
    auto* motor = root.AddComponent<RDMotor>();
    motor->MotorProfileName = "Motor2306";
    motor->InitalizeSound = true;
    motor->SoundClip = "sounds/motor_mid.wav";
    motor->SoundGroup = AudioAssets::MotorLoopsGroup();
    motor->_minSoundPitch = 0.4f;
    motor->_soundVolumeMulitplier = 0.6f;
    motor->_soundPitchMulitplier = 1.6f;
    motor->_propellerRadius = 5;
    motor->_propellerPitch = 4;
    motor->_propellerRpmCurve = AnimationCurve({{0, 0}, {2000, 40}, {28000, 25}});
    motor->_propellerTransparencyCurve = AnimationCurve({{0, 1}, {5000, 0.6f}, {28000, 0.25f}});
    for (int i = 0; i < motor->_propellerRpmCurve.Length(); ++i)
        motor->_propellerRpmCurve.SmoothTangents(i, 0);
    for (int i = 0; i < motor->_propellerTransparencyCurve.Length(); ++i)
        motor->_propellerTransparencyCurve.SmoothTangents(i, 0);
    // The bell's collider sits on the motor's own object, so its contacts reach the motor module.
    auto* bell = root.AddComponent<BoxCollider>();
    bell->SetSize({0.028f, 0.02f, 0.028f});
    bell->SetCenter({0.0f, 0.01f, 0.0f});
    Show(root, "BellMesh", Mesh::CreateCylinder(0.014f, 0.02f, 16), Solid(METAL), {0.0f, 0.01f, 0.0f});
    // The spinning blades read as a translucent disc that fades as the motor speeds up.
    auto blades = Material::Create(Shader::UNLIT_TRANSPARENT);
    blades->SetColor({0.1f, 0.1f, 0.12f, 1.0f});
    MeshRenderer* prop =
        Show(root, "Propeller", Mesh::CreateCylinder(0.0635f, 0.002f, 24), blades, {0.0f, 0.025f, 0.0f});
    motor->_propellerTransform = prop->GetTransform();
    motor->_propellerRenderer = prop;
}

// The pilot's eyes and ears. The image effects run in component order: post-processing, fish-eye, side
// bars, then the analogue-video look.
void BuildFpvCamera(GameObject& root) {
    root.SetLayer(Layers::DRONE_BODY);
    root.SetTag(Camera::MAIN_CAMERA_TAG);
    root.AddComponent<RDCamera>()->CameraProfileName = "FpvCamera";
    auto* camera = root.AddComponent<Camera>();
    camera->SetNearClipPlane(FPV_NEAR_CLIP);
    camera->SetFarClipPlane(FPV_FAR_CLIP);
    camera->SetFieldOfView(FPV_FIELD_OF_VIEW);
    // Every effect starts off; the camera module switches them from the settings.
    root.AddComponent<PostProcessLayer>()->SetEnabled(false);
    root.AddComponent<FisheyeEffect>()->SetEnabled(false);
    root.AddComponent<SideBarsEffect>()->SetEnabled(false);
    auto* vhs = root.AddComponent<CameraVHSFilter>();
    vhs->SetShader(CameraEffects::VhsShader());
    vhs->SetTextures(CameraEffects::VhsGrainTexture(), CameraEffects::VhsLinesTexture());
    vhs->SetEnabled(false);
    root.AddComponent<AudioListener>();
    // The housing sits behind the lens, out of the camera's own view.
    Show(root, "Housing", Mesh::CreateBox({0.019f, 0.019f, 0.02f}), Solid(PLASTIC), {0.0f, 0.0f, -0.012f});
}

template <class T>
T* WeightOnly(GameObject& root, float grams) {
    root.SetLayer(Layers::DRONE_BODY);
    T* module = root.AddComponent<T>();
    module->Weight = grams;
    return module;
}

}  // namespace

void DroneTemplates::Register() {
    Layers::Register();
    Templates::Register(DRONE, BuildDrone);
    Templates::Register("Frame5inch", BuildFrame);
    Templates::Register("Motor2306", BuildMotor);
    Templates::Register("Esc35A",
                        [](GameObject& root) { WeightOnly<RDElectronicSpeedControl>(root, ESC_WEIGHT); });
    Templates::Register("FpvCamera", BuildFpvCamera);
    Templates::Register("Antenna", [](GameObject& root) { WeightOnly<AntenaModule>(root, ANTENNA_WEIGHT); });
    Templates::Register("Battery4S1500", [](GameObject& root) {
        root.SetLayer(Layers::DRONE_BODY);
        root.AddComponent<RDBattery>()->BatteryProfileName = "Battery4S1500";
        Show(root, "Pack", Mesh::CreateBox({0.035f, 0.034f, 0.075f}), Solid(PACK));
    });
    Templates::Register("ExtraCamera", [](GameObject& root) {
        WeightOnly<ExtraCameraModule>(root, HD_CAMERA_WEIGHT);
        Show(root, "Case", Mesh::CreateBox({0.04f, 0.03f, 0.03f}), Solid(PLASTIC), {0.0f, 0.015f, 0.0f});
    });
    Templates::Register("Receiver",
                        [](GameObject& root) { WeightOnly<RDJoystickReceiver>(root, RECEIVER_WEIGHT); });
    Templates::Register("FlightController", [](GameObject& root) {
        WeightOnly<RDFlightController>(root, FLIGHT_CONTROLLER_WEIGHT)->PIDMultiplier = 4;
    });
    Templates::Register("Gyroscope", [](GameObject& root) { WeightOnly<GyroscopeSensor>(root, 0); });
    Templates::Register("Accelerometer", [](GameObject& root) { WeightOnly<AccelerometerSensor>(root, 0); });
}

}  // namespace nimbrel
