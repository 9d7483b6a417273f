// The nimbrel executable: opens the window and runs the frame loop over the start scene.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Host.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace nimbrel {
namespace {

// Circles the camera around the gate so the first window shows a living scene.
class Orbit : public Component {
public:
    void Update() override {
        _angle += Time::DeltaTime() * 12.0f;
        float a = _angle * Mathf::DEG2RAD;
        Vector3 target{0, 1.5f, 0};
        GetTransform()->SetPosition(target + Vector3(std::sin(a) * 12.0f, 3.0f, -std::cos(a) * 12.0f));
        GetTransform()->LookAt(target);
    }

private:
    float _angle = 0;
};

void BuildPreview(Scene&) {
    auto ground = Material::Create(Shader::LIT);
    ground->SetColor(Color(0.32f, 0.55f, 0.28f));
    CreateMeshObject("Ground", Mesh::CreatePlane(200, 200, 4), ground);

    auto gateMaterial = Material::Create(Shader::LIT);
    gateMaterial->SetColor(Color(1.0f, 0.45f, 0.05f));
    GameObject* gate = CreateMeshObject("Gate", Mesh::CreateFrame(3.0f, 3.0f, 0.25f, 0.25f), gateMaterial);
    gate->GetTransform()->SetPosition({0, 1.5f, 0});

    auto cubeMaterial = Material::Create(Shader::LIT);
    cubeMaterial->SetColor(Color(0.2f, 0.4f, 0.9f));
    GameObject* cube = CreateMeshObject("Cube", Mesh::CreateBox(), cubeMaterial);
    cube->GetTransform()->SetPosition({4, 0.5f, 3});

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->SetShadows(LightShadows::SOFT);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor(Color(0.55f, 0.72f, 0.9f));
    camera->SetFieldOfView(70.0f);
    cameraObject->AddComponent<Orbit>();

    // The version in a corner, drawn by the UI over the 3D view.
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* label = GameObject::CreateWith<RectTransform>("Version", canvas->GetTransform());
    auto* rect = label->GetTransformAs<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({40, 30});
    rect->SetSizeDelta({800, 80});
    Text* text = label->AddComponent<Text>();
    text->SetFontSize(48);
    text->SetText(std::string("Nimbrel ") + NIMBREL_VERSION);
}

}  // namespace
}  // namespace nimbrel

int main(int argc, char** argv) {
    using namespace nimbrel;
    long long frames = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = std::atoll(argv[++i]);
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
    }
    Log::Info("Nimbrel starting");
    Engine engine;
    InstallLocalizationTables();
    std::unique_ptr<Window> window = Window::Open();
    if (!window) return 1;
    SceneManager::RegisterScene("Preview", BuildPreview);
    SceneManager::LoadSceneAsync("Preview");
    int code = Host::Run(engine, *window, frames);
    if (!screenshot.empty())
        if (RenderSystem* renderer = RenderSystem::Instance()) renderer->Capture()->WritePng(screenshot);
    return code;
}
