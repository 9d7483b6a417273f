/*
 * Creates a little orthographic scene of drifting quads and routes its camera's picture into a
 * RawImage on the menu. Build makes the rig once, giving each dot its own random path, and links
 * camera, image and effect. Update then moves the dots from those stored values and the clock, and
 * switches the camera with the alpha of the group it was given.
 */
#include "content/MenuParticles.h"

#include <cmath>
#include <random>

#include "content/Layers.h"
#include "engine/core/AssetPath.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "widgets/RenderParticlesEffect.h"

namespace nimbrel {
namespace {

constexpr float PI = 3.14159265f;
// Far below every map and away from the rate graphs' rig, so no other camera comes near it.
constexpr Vector3 RIG_ORIGIN{0, -30000, 0};
// A fixed seed feeds the generator the same sequence on every run, so the dots start in the same
// arrangement each time.
constexpr unsigned SEED = 7;
// Three shades of the menu's blue, from faint to bright.
constexpr Color SHADES[3] = {
    {0.40f, 0.58f, 0.95f, 0.45f}, {0.50f, 0.70f, 1.0f, 0.6f}, {0.70f, 0.85f, 1.0f, 0.75f}};

}  // namespace

MenuParticles* MenuParticles::Build(RectTransform* area, CanvasGroup* elements) {
    ConstructionScope scope;
    GameObject* rig = GameObject::Create("Menu Particles");
    rig->GetTransform()->SetPosition(RIG_ORIGIN);
    auto* particles = rig->AddComponent<MenuParticles>();
    particles->_elements = elements;

    std::shared_ptr<Texture2D> texture = Texture2D::LoadFromFile(AssetPath("sprites/particle_soft.png"));
    std::shared_ptr<Mesh> quad = Mesh::CreateQuad(1, 1);
    std::shared_ptr<Material> shades[3];
    for (int i = 0; i < 3; ++i) {
        shades[i] = Material::Create(Shader::UNLIT_TRANSPARENT);
        shades[i]->SetColor(SHADES[i]);
        // Without the texture the materials keep their plain colour, and the rest of the rig is
        // built as usual.
        if (texture) shades[i]->SetTexture(Material::MAIN_TEXTURE, std::shared_ptr<Texture>(texture));
    }
    std::mt19937 random(SEED);
    auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    // The shade follows from the index: 0, 6, 12, 18, 24 and 30 are bright, the 18 odd ones get
    // the middle shade and the other 12 even ones the faint one. The random draws share one
    // generator, so adding or reordering a draw changes every value after it.
    for (int i = 0; i < COUNT; ++i) {
        Dot& dot = particles->_dots[static_cast<size_t>(i)];
        // Most dots small and faint, a few large and bright.
        const int shade = i % 6 == 0 ? 2 : i % 2;
        GameObject* object = CreateMeshObject("Dot", quad, shades[shade], rig->GetTransform());
        object->SetLayer(Layers::MENU_PARTICLES);
        object->GetComponent<MeshRenderer>()->SetCastShadows(ShadowCastingMode::OFF);
        dot.Object = object->GetTransform();
        dot.X = between(-FIELD_WIDTH / 2, FIELD_WIDTH / 2);
        dot.Y = between(0, FIELD_HEIGHT);
        dot.Size = shade == 2 ? between(1.0f, 1.5f) : between(0.4f, 0.85f);
        dot.Speed = between(0.22f, 0.55f);
        dot.Sway = between(0.15f, 0.5f);
        dot.SwayRate = between(0.15f, 0.4f);
        dot.Phase = between(0, 2 * PI);
    }

    GameObject* cameraObject = GameObject::Create("Particles Camera", rig->GetTransform());
    cameraObject->GetTransform()->SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // The orthographic size is half the visible height: 5 covers y from -5 to 5, the range into
    // which Update shifts a dot's Y of 0 to 10.
    camera->SetOrthographicSize(FIELD_HEIGHT / 2);
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(20);
    camera->SetCullingMask(1 << Layers::MENU_PARTICLES);
    // Zero alpha keeps the space between the dots transparent, so the backdrop's own colour shows
    // there.
    camera->SetBackgroundColor({0, 0, 0, 0});
    particles->_camera = camera;

    auto* picture = area->GetGameObject()->AddComponent<RawImage>();
    picture->SetRaycastTarget(false);
    auto* effect = cameraObject->AddComponent<RenderParticlesEffect>();
    effect->particlesCamera = camera;
    effect->imageResolution = RESOLUTION;
    effect->targetImage = picture;
    return particles;
}

void MenuParticles::Update() {
    Camera* camera = _camera.Get();
    CanvasGroup* elements = _elements.Get();
    // Without a group the dots count as shown. While hidden, Update returns before moving them, so
    // their heights stay put until the group is visible again.
    const bool shown = !elements || elements->Alpha() > 0;
    if (camera && camera->Enabled() != shown) camera->SetEnabled(shown);
    if (!shown) return;
    const float dt = Time::DeltaTime(), t = Time::Elapsed();
    for (Dot& dot : _dots) {
        if (!dot.Object) continue;
        dot.Y += dot.Speed * dt;
        // Subtracting the height keeps the overshoot: 10.02 becomes 0.02. One subtraction is
        // enough, since even the fastest dot, at 0.55 units a second, needs about 18 seconds to
        // cross the field.
        if (dot.Y > FIELD_HEIGHT) dot.Y -= FIELD_HEIGHT;
        // Half a sine wave over the height: 0 at the bottom, about 0.71 at Y = 2.5, 1 at Y = 5 and
        // 0 again at the top. The wrap therefore happens at almost no size and isn't seen.
        const float life = std::sin(PI * dot.Y / FIELD_HEIGHT);
        const float size = dot.Size * life;
        // The sway is added to the stored X afresh each frame, so it can't accumulate into a
        // drift. SwayRate is in cycles per second: 0.25 swings once in four seconds.
        dot.Object->SetLocalPosition({dot.X + dot.Sway * std::sin(2 * PI * dot.SwayRate * t + dot.Phase),
                                      dot.Y - FIELD_HEIGHT / 2, 0});
        dot.Object->SetLocalScale({size, size, 1});
    }
}

}  // namespace nimbrel
