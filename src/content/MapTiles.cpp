/*
 * Turns a map name into a small still image by running the real scene for a moment. The name
 * selects a fixed camera pose, the scene is loaded and the engine advanced one step, then a
 * temporary camera draws once into an offscreen target that is read back. The order matters: the
 * camera is made after the load, which replaces the scenes open before it.
 */
#include "content/MapTiles.h"

#include "content/ContentNames.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace nimbrel {
namespace {
struct Vantage {
    const char* map;
    Vector3 position;
    Vector3 target;
    float fieldOfView;
};
// High over a corner for the open maps; the warehouse has a roof, so its view is from inside, under the
// trusses.
constexpr Vantage VANTAGES[] = {
    {SceneNames::STADIUM, {-62.0f, 34.0f, -56.0f}, {0.0f, 0.0f, 4.0f}, 55.0f},
    {SceneNames::QUARRY, {-70.0f, 40.0f, -78.0f}, {5.0f, 4.0f, 12.0f}, 60.0f},
    {SceneNames::WAREHOUSE, {-54.0f, 9.0f, -36.0f}, {12.0f, 2.0f, 12.0f}, 70.0f},
};
}  // namespace

std::shared_ptr<Texture2D> MapTiles::Render(const std::string& mapName) {
    const Vantage* vantage = nullptr;
    for (const Vantage& v : VANTAGES)
        if (mapName == v.map) vantage = &v;
    // Both checks and the renderer check come before the load, so a failed call leaves the current
    // scene as it was.
    if (!vantage || !SceneManager::HasScene(mapName)) {
        Log::Error(Str("MapTiles :: Render :: No map named ", mapName));
        return nullptr;
    }
    RenderSystem* renderer = RenderSystem::Instance();
    if (!renderer) {
        Log::Error("MapTiles :: Render :: No renderer");
        return nullptr;
    }
    SceneManager::LoadSceneAsync(mapName, LoadSceneMode::SINGLE);
    Engine::Current().Step(1.0f / 60.0f);

    auto target = std::make_shared<RenderTexture>(WIDTH, HEIGHT, 24, 4);
    GameObject* eye = GameObject::Create("Tile Camera");
    eye->GetTransform()->SetPosition(vantage->position);
    eye->GetTransform()->LookAt(vantage->target);
    Camera* camera = eye->AddComponent<Camera>();
    camera->SetFieldOfView(vantage->fieldOfView);
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);  // drawn once, below, not with the frame
    camera->Render();
    // The pixels are read while the target is still alive, then the camera object is removed so
    // that none stays behind in the loaded map.
    std::shared_ptr<Texture2D> image = renderer->Capture(target.get());
    DestroyImmediate(eye);
    return image;
}

}  // namespace nimbrel
