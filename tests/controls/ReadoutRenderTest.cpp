// The controller readout (Left Control + D) drawn by the immediate-mode GUI pass over the flight picture, on
// Mesa's software GL.
#include <filesystem>

#include "controls/ControlsFixture.h"
#include "engine/render/RenderFixture.h"

namespace nimbrel::testing {
namespace {

constexpr int WIDTH = 240;
constexpr int HEIGHT = 440;
constexpr Color SKY{0.55f, 0.7f, 0.9f};

class ReadoutRender : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        RenderQuality::Reset();
        _window = OpenTestWindow(WIDTH, HEIGHT);
        ASSERT_NE(_window, nullptr) << "no GL ES 3 context: SDL_VIDEODRIVER=offscreen needs Mesa's EGL";
        engine().GetSystem<RenderSystem>();
        GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(SKY);
    }
    void TearDown() override {
        ControlsTest::TearDown();
        _window.reset();
        RenderQuality::Reset();
    }
    // With a window open, the window pumps SDL's events, as the application's host does each frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            _window->PollEvents(engine());
            Frames(1);
        }
    }
    std::unique_ptr<Window> _window;
};

bool Bright(Color32 p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

TEST_F(ReadoutRender, EveryAxisValueIsDrawnInItsRow) {
    InputManager* manager = MakeInputManager();
    VirtualController& radio = Plug(Radio());
    Step(2);
    radio.SetAxis(0, 1.0f);
    radio.SetAxis(1, -1.0f);
    radio.SetAxis(2, 0.5f);
    Input::System().SimulateKey(KeyCode::LEFT_CONTROL, true);
    Input::System().SimulateKey(KeyCode::D, true);
    Step();
    ASSERT_TRUE(manager->ShowDebugInput());
    ASSERT_EQ(manager->ReadInput().size(), 20u);
    Step();
    auto image = RenderSystem::Instance()->Capture();
    std::filesystem::create_directories(std::string(NIMBREL_TEST_ARTIFACTS) + "/render");
    image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/ControllerReadout.png");

    // Label i stands at x 10..110, y 10 + 20 i from the top, 20 high; the image's rows count from the bottom.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        int bright = 0;
        for (int y = HEIGHT - 30 - 20 * i; y < HEIGHT - 10 - 20 * i; ++y)
            for (int x = 10; x < 110; ++x) bright += Bright(image->GetPixel32(x, y));
        EXPECT_GT(bright, 8) << "a number in the row";
        EXPECT_LT(bright, 400) << "glyphs, not a filled box";
    }
    // Nothing right of the labels, and nothing below the last one.
    for (int y = 0; y < HEIGHT; ++y) EXPECT_FALSE(Bright(image->GetPixel32(150, y))) << y;
    for (int x = 0; x < WIDTH; ++x) EXPECT_FALSE(Bright(image->GetPixel32(x, 10))) << x;

    // Switched off, the pass draws nothing.
    Input::System().SimulateKey(KeyCode::D, false);
    Step();
    Input::System().SimulateKey(KeyCode::D, true);
    Step();
    ASSERT_FALSE(manager->ShowDebugInput());
    auto off = RenderSystem::Instance()->Capture();
    int bright = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) bright += Bright(off->GetPixel32(x, y));
    EXPECT_EQ(bright, 0);
}

}  // namespace
}  // namespace nimbrel::testing
