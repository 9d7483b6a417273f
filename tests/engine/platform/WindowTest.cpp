/*
 * Runs the engine against a real but hidden SDL window to check event delivery, the host's frame
 * loop, frame pacing and the way settings travel from the facades to the renderer. Events are
 * pushed onto SDL's queue and take effect only once the window is polled or the host loop runs.
 * While the window is open it stands behind the screen and quality facades; closing it brings the
 * headless screen back. The last test needs no window and checks which addresses are refused.
 */
#include <SDL.h>

#include <gtest/gtest.h>
#include <cmath>

#include "engine/platform/Application.h"
#include "engine/platform/Host.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace nimbrel::testing {
namespace {

// Keeps focus changes as an ordered list, so a repeated notification would show up as an extra
// entry, while quits and updates are only counted.
class FocusProbe : public Component {
public:
    void OnApplicationFocus(bool focused) override { Focus.push_back(focused); }
    void OnApplicationQuit() override { ++Quits; }
    void Update() override { ++Updates; }
    std::vector<bool> Focus;
    int Quits = 0;
    int Updates = 0;
};

class WindowHost : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WindowOptions options;
        options.Width = 64;
        options.Height = 48;
        options.Hidden = true;
        // Without waiting for the display's refresh, the frames run as fast as they can.
        options.SwapInterval = 0;
        _window = Window::Open(options);
        // A fatal failure here makes googletest skip the test body, so the tests can use the
        // window without checking it; TearDown still runs.
        ASSERT_NE(_window, nullptr);
    }
    void TearDown() override {
        // The engine goes first, so whatever it releases still finds the window alive.
        EngineTest::TearDown();
        _window.reset();
    }
    static void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // SDL copies the event into its queue, so the local may go out of scope before anything
        // polls it.
        event.window.event = kind;
        SDL_PushEvent(&event);
    }
    std::unique_ptr<Window> _window;
};

TEST_F(WindowHost, FocusChangesReachComponentsOnceEach) {
    FocusProbe* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    int seen = 0;
    Window::OnEvent.Add(this, [&seen](const SDL_Event&) { ++seen; });
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The second loss changes nothing, so components hear false and then true, while the raw
    // listener gets all three events.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    _window->PollEvents(engine());
    Window::OnEvent.Remove(this);
    EXPECT_EQ(probe->Focus, (std::vector<bool>{false, true}));
    // At least 3, not exactly 3, because SDL may queue events of its own for the window.
    EXPECT_GE(seen, 3) << "listeners see every event";
    EXPECT_TRUE(Application::IsFocused());
}

TEST_F(WindowHost, HostRunsFramesUntilQuitAndTellsComponents) {
    FocusProbe* probe = GameObject::Create("Probe")->AddComponent<FocusProbe>();
    GameObject::Create("Camera")->AddComponent<Camera>();
    // The last argument limits the run to 3 frames; reaching it also ends in one quit callback,
    // though no quit event was sent.
    EXPECT_EQ(Host::Run(engine(), *_window, 3), 0);
    EXPECT_EQ(probe->Updates, 3);
    EXPECT_EQ(probe->Quits, 1);
    ASSERT_NE(RenderSystem::Instance(), nullptr);
    EXPECT_EQ(RenderSystem::Instance()->LastFrameStats().Cameras, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Host::Run(engine(), *_window);  // returns at once: the quit event stops the loop
    EXPECT_TRUE(engine().QuitRequested());
    // Still 3 from the first run: the quit event was handled before another update could happen.
    EXPECT_EQ(probe->Updates, 3);
}

TEST_F(WindowHost, FrameLimitAndSwapInterval) {
    EXPECT_TRUE(_window->SetSwapInterval(0));
    RenderQuality::SetVSyncCount(2);  // not a swap interval SDL knows: kept as it was
    EXPECT_EQ(RenderQuality::VSyncCount(), 1);
    RenderQuality::SetVSyncCount(0);
    EXPECT_EQ(_window->SwapInterval(), 0);
    // At 500 frames a second a frame lasts 2 ms, so the limiter is exercised without slowing the
    // test.
    Time::SetTargetFrameRate(500);
    EXPECT_EQ(Host::Run(engine(), *_window, 2), 0);
    Time::SetTargetFrameRate(-1);
    EXPECT_FALSE(_window->DisplayResolutions().empty());
    RenderQuality::Reset();
}

// The settings store talks to the facades; with a window open they reach the renderer.
TEST_F(WindowHost, DisplayFacadesDriveTheRenderer) {
    std::vector<Resolution> modes = Screen::Resolutions();
    ASSERT_FALSE(modes.empty());
    Resolution widest;
    for (const Resolution& m : modes)
        if (m.Width > widest.Width) widest = m;
    // The store's phone-style request (axes swapped) at 0.5 becomes half the internal resolution.
    Screen::SetResolution(static_cast<int>(std::ceil(0.5f * widest.Height)),
                          static_cast<int>(std::ceil(0.5f * widest.Width)), true, 60);
    // On a 1920 x 1080 display the request is 540 x 960, and 960 / 1920 gives 0.5. The tolerance
    // covers odd sizes, which the request rounds up.
    EXPECT_NEAR(RenderQuality::RenderScale(), 0.5f, 0.01f);
    // The width is the internal one, not the requested one: a drawable 64 pixels wide at 0.5
    // reports 32. The drawable is asked for its size because it can exceed the window's on
    // high-density displays.
    EXPECT_EQ(Screen::Width(),
              static_cast<int>(std::lround(_window->DrawableWidth() * RenderQuality::RenderScale())));

    QualitySettings::SetAntiAliasing(4);
    QualitySettings::SetMasterTextureLimit(2);
    QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::FORCE_ENABLE);
    QualitySettings::SetShadows(ShadowQuality::HARD_ONLY);
    QualitySettings::SetShadowResolution(ShadowResolution::VERY_HIGH);
    QualitySettings::SetMaximumLodLevel(2);
    QualitySettings::SetVSyncCount(0);
    // The values were written to one class and are read from another, so these checks prove the
    // forwarding and not just the facade's own memory.
    EXPECT_EQ(RenderQuality::AntiAliasing(), 4);
    EXPECT_EQ(RenderQuality::TextureLimit(), 2);
    EXPECT_EQ(RenderQuality::Anisotropic(), AnisotropicFiltering::FORCE_ENABLE);
    EXPECT_EQ(RenderQuality::Shadows(), ShadowQuality::HARD_ONLY);
    EXPECT_EQ(RenderQuality::ShadowRes(), ShadowResolution::VERY_HIGH);
    EXPECT_EQ(RenderQuality::MaximumLodLevel(), 2);
    EXPECT_EQ(_window->SwapInterval(), 0);

    // Closed early to see what remains without a window; the reset in TearDown then finds an empty
    // pointer and does nothing.
    _window.reset();
    EXPECT_EQ(Screen::Resolutions(), (std::vector<Resolution>{{1920, 1080, 60}})) << "headless again";
    EXPECT_FLOAT_EQ(RenderQuality::RenderScale(), 1.0f) << "the closed window's scale outlived it";
    // The facade and the renderer each keep their own values, so both are put back for later
    // tests.
    QualitySettings::ResetToDefaults();
    RenderQuality::Reset();
}

TEST(Application, OnlyWebAddressesAreOpened) {
    LogCapture log;
    EXPECT_FALSE(Application::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenUrl("https://example.org/a b"));
    EXPECT_FALSE(Application::OpenUrl("javascript:alert(1)"));
    // One error for each refusal: two schemes that are not web addresses, and a web address
    // containing a space.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 3);
    EXPECT_FALSE(Application::Version().empty());
}

}  // namespace
}  // namespace nimbrel::testing
