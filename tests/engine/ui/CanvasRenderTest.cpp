#include <gtest/gtest.h>

#include <filesystem>

#include "engine/localization/TableLocalization.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace nimbrel::testing {
namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;
constexpr Color SKY{0.5f, 0.7f, 0.9f};
constexpr Color BOX{0.1f, 0.8f, 0.2f};

// A canvas over a 3D frame on Mesa's software GL (SDL's offscreen driver): the renderer draws the scene and
// presents it to the window, then the UI draws over the window.
class CanvasRender : public ::testing::Test {
protected:
    void SetUp() override {
        RenderQuality::Reset();
        _engine = std::make_unique<Engine>();
        _window = OpenTestWindow(WIDTH, HEIGHT);
        ASSERT_NE(_window, nullptr) << "no GL ES 3 context: SDL_VIDEODRIVER=offscreen needs Mesa's EGL";
        _engine->GetSystem<RenderSystem>();
    }
    void TearDown() override {
        _engine.reset();
        _window.reset();
        RenderQuality::Reset();
    }

    std::unique_ptr<Engine> _engine;
    std::unique_ptr<Window> _window;
};

bool Near(Color32 a, Color32 b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

RectTransform* Place(GameObject* canvas, const char* name, Rect pixels) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, canvas->GetTransform());
    auto* rect = go->GetTransformAs<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition(pixels.Min());
    rect->SetSizeDelta(pixels.Size());
    return rect;
}

TEST_F(CanvasRender, TextAndImagesOverTheThreeDimensionalView) {
    // The 3D frame: sky and a box in the middle of the view.
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -5});
    cam->AddComponent<Camera>()->SetBackgroundColor(SKY);
    auto boxMaterial = Material::Create(Shader::UNLIT);
    boxMaterial->SetColor(BOX);
    CreateMeshObject("Box", Mesh::CreateBox(), boxMaterial);
    // A second camera draws into a render target shown by a raw image.
    auto target = std::make_shared<RenderTexture>(32, 32, 16);
    GameObject* picture = GameObject::Create("Picture Camera");
    picture->GetTransform()->SetPosition({0, 100, 0});
    auto* pictureCamera = picture->AddComponent<Camera>();
    pictureCamera->SetBackgroundColor(Color::Blue());
    pictureCamera->SetTargetTexture(target);

    // The canvas: one canvas unit per pixel.
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetMode(CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE);
    Image* panel = Place(canvasObject, "Panel", {10, 120, 250, 50})->GetGameObject()->AddComponent<Image>();
    panel->SetColor(Color(0, 0, 0, 0.5f));
    Text* label = Place(canvasObject, "Label", {16, 124, 240, 42})->GetGameObject()->AddComponent<Text>();
    label->SetText("Nimbrel 1:23.45");
    label->SetFontSize(26);
    label->SetAlignment(TextAnchor::MIDDLE_LEFT);
    label->SetColor(Color::White());
    Place(canvasObject, "Marker", {280, 10, 30, 30})
        ->GetGameObject()
        ->AddComponent<Image>()
        ->SetColor(Color::Red());
    auto* raw = Place(canvasObject, "Preview", {10, 10, 40, 40})->GetGameObject()->AddComponent<RawImage>();
    raw->SetTexture(target);

    // At full size, and with the 3D view drawn at half the window's size and multisampled: the UI keeps its
    // layout in window pixels and draws at the window's own resolution over the scaled-up picture.
    struct Case {
        float scale;
        int samples;
    };
    for (Case c : {Case{1.0f, 1}, Case{0.5f, 4}}) {
        SCOPED_TRACE(c.scale);
        RenderQuality::SetRenderScale(c.scale);
        RenderQuality::SetAntiAliasing(c.samples);
        _engine->Step(1.0f / 60.0f);
        auto image = _engine->GetSystem<RenderSystem>().Capture();
        ASSERT_EQ(image->Width(), WIDTH) << "what the window shows, whatever the 3D view's scale";
        std::filesystem::create_directories(std::string(NIMBREL_TEST_ARTIFACTS) + "/ui");
        image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/ui/CanvasRender" +
                        (c.scale < 1 ? "-half" : "") + ".png");
        auto at = [&](int x, int y) { return image->GetPixel32(x, y); };
        EXPECT_EQ(UISystem::Get().ScreenSize(), Vector2(WIDTH, HEIGHT)) << "the UI follows the window";
        // The 3D view where no UI covers it.
        EXPECT_TRUE(Near(at(WIDTH / 2, HEIGHT / 2), Color32::From(BOX))) << "box";
        EXPECT_TRUE(Near(at(290, 150), Color32::From(SKY))) << "sky";
        // Opaque images, one of them showing the render target.
        EXPECT_TRUE(Near(at(295, 25), Color32::From(Color::Red()))) << "marker";
        EXPECT_TRUE(Near(at(30, 30), Color32::From(Color::Blue()))) << "render target in a raw image";
        // The half-transparent panel darkens the sky behind it, where the text leaves it alone.
        EXPECT_TRUE(Near(at(250, 122), Color32::From(SKY * 0.5f), 6)) << "panel over the sky";
        // The text: bright glyph pixels on the panel, some but far from all of the label's area.
        int bright = 0, total = 0, firstColumn = WIDTH, lastColumn = 0;
        for (int y = 124; y < 166; ++y)
            for (int x = 16; x < 256; ++x) {
                Color32 p = image->GetPixel32(x, y);
                ++total;
                if (p.r > 180 && p.g > 180 && p.b > 180) {
                    ++bright;
                    firstColumn = std::min(firstColumn, x);
                    lastColumn = std::max(lastColumn, x);
                }
            }
        EXPECT_GT(bright, total / 40) << "no text drawn";
        EXPECT_LT(bright, total / 2) << "a block, not glyphs";
        EXPECT_LT(firstColumn, 24) << "left-aligned text starts at the label's left edge";
        // Ink is a little narrower than the advances (side bearings of the first and last glyph).
        EXPECT_NEAR(lastColumn - firstColumn, label->PreferredWidth(), 10) << "drawn as wide as measured";
    }
}

// The factory render scale is 0.6: a label on an opaque panel is drawn pixel for pixel as at full scale, its
// glyph edges as hard, while the 3D picture beside it is the scaled-up one.
TEST_F(CanvasRender, ALabelIsAsSharpAtTheFactoryRenderScaleAsAtFullScale) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->SetBackgroundColor(SKY);
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>()->SetMode(CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE);
    const Rect panelRect{20, 60, 280, 70};
    Place(canvasObject, "Panel", panelRect)->GetGameObject()->AddComponent<Image>()->SetColor(Color::Black());
    Text* label = Place(canvasObject, "Label", {30, 66, 260, 58})->GetGameObject()->AddComponent<Text>();
    label->SetText("Height 12 m");
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::MIDDLE_LEFT);
    label->SetColor(Color::White());

    struct Shot {
        std::shared_ptr<Texture2D> image;
        int soft = 0;  // glyph edge pixels between ink and panel
        int ink = 0;
    };
    auto shoot = [&](float scale) {
        RenderQuality::SetRenderScale(scale);
        _engine->Step(1.0f / 60.0f);
        Shot shot{_engine->GetSystem<RenderSystem>().Capture()};
        for (int y = static_cast<int>(panelRect.y); y < static_cast<int>(panelRect.YMax()); ++y)
            for (int x = static_cast<int>(panelRect.x); x < static_cast<int>(panelRect.XMax()); ++x) {
                const int v = shot.image->GetPixel32(x, y).g;
                if (v > 200) ++shot.ink;
                if (v > 40 && v <= 200) ++shot.soft;
            }
        return shot;
    };
    const Shot full = shoot(1.0f);
    const Shot factory = shoot(0.6f);
    ASSERT_EQ(factory.image->Width(), WIDTH);
    factory.image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/ui/CanvasRender-label-0.6.png");
    ASSERT_GT(full.ink, 200) << "no text drawn";
    EXPECT_EQ(factory.ink, full.ink);
    EXPECT_EQ(factory.soft, full.soft) << "softer edges than at full scale";
    int differing = 0;
    for (int y = static_cast<int>(panelRect.y); y < static_cast<int>(panelRect.YMax()); ++y)
        for (int x = static_cast<int>(panelRect.x); x < static_cast<int>(panelRect.XMax()); ++x)
            if (!Near(full.image->GetPixel32(x, y), factory.image->GetPixel32(x, y), 2)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(factory.image->GetPixel32(WIDTH - 5, HEIGHT - 5), Color32::From(SKY)))
        << "the 3D picture around it";
}

}  // namespace
}  // namespace nimbrel::testing
