#pragma once
// Render tests draw with Mesa's software GL through SDL's offscreen video driver (no display server) and look
// at the pixels. Every test gets a fresh engine, a hidden window of its fixture's size and the renderer;
// images go to the artefact folder. The engine's own tests draw small; the screens' tests at a phone's shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/LogCapture.h"

namespace nimbrel::testing {

// A hidden window of the given size with a GL ES 3 context, as the render tests draw into.
inline std::unique_ptr<Window> OpenTestWindow(int width, int height) {
    WindowOptions options;
    options.Width = width;
    options.Height = height;
    options.Hidden = true;
    options.SwapInterval = 0;
    return Window::Open(options);
}

template <int W, int H>
class SizedRenderTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = W;
    static constexpr int HEIGHT = H;

    void SetUp() override {
        RenderQuality::Reset();
        RenderSettings::Reset();
        _engine = std::make_unique<Engine>();
        _window = OpenTestWindow(WIDTH, HEIGHT);
        ASSERT_NE(_window, nullptr) << "no GL ES 3 context: SDL_VIDEODRIVER=offscreen needs Mesa's EGL";
        _renderer = &_engine->GetSystem<RenderSystem>();
    }
    void TearDown() override {
        _engine.reset();
        _window.reset();
        RenderQuality::Reset();
        RenderSettings::Reset();
    }

    // Runs one frame and reads back what the window shows.
    std::shared_ptr<Texture2D> Frame(float dt = 1.0f / 60.0f) {
        _engine->Step(dt);
        return _renderer->Capture();
    }
    // Keeps the image as a test artefact (named after the test unless a suffix is given).
    static void Keep(const Texture2D& image, const std::string& suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + suffix;
        for (char& c : name)
            if (c == '/') c = '_';
        image.WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/" + name + ".png");
    }

    static GameObject* MakeCamera(Vector3 position, Vector3 euler = {}, Color background = Color::Black()) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        Camera* camera = go->AddComponent<Camera>();
        camera->SetBackgroundColor(background);
        return go;
    }
    static std::shared_ptr<Material> Unlit(Color color) {
        auto material = Material::Create(Shader::UNLIT);
        material->SetColor(color);
        return material;
    }
    static GameObject* MakeBox(Vector3 position, Color color, Vector3 size = Vector3::One()) {
        GameObject* go = CreateMeshObject("Box", Mesh::CreateBox(size), Unlit(color));
        go->GetTransform()->SetPosition(position);
        return go;
    }

    Engine& engine() { return *_engine; }
    RenderSystem& renderer() { return *_renderer; }
    Window& window() { return *_window; }

private:
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<Window> _window;
    RenderSystem* _renderer = nullptr;
};

using RenderTest = SizedRenderTest<160, 120>;

inline bool Near(Color32 a, Color32 b, int tolerance = 3) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

inline Color32 C32(Color c) {
    return Color32::From(c);
}

// Mean x and y of the pixels close to a colour; count 0 when there are none.
struct Blob {
    float x = 0, y = 0;
    int count = 0;
};
inline Blob FindColor(const Texture2D& image, Color32 color, int tolerance = 8) {
    Blob blob;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (Near(image.GetPixel32(x, y), color, tolerance)) {
                blob.x += static_cast<float>(x);
                blob.y += static_cast<float>(y);
                ++blob.count;
            }
    if (blob.count) {
        blob.x /= static_cast<float>(blob.count);
        blob.y /= static_cast<float>(blob.count);
    }
    return blob;
}

}  // namespace nimbrel::testing
