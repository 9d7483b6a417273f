#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/MenuUIManager.h"
#include "core/SimDataDownloader.h"
#include "datapack/DataPacker.h"
#include "engine/core/Threads.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/AppPaths.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Host.h"
#include "engine/platform/Localization.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Light.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderQuality.h"
#include "engine/video/VideoPlayer.h"
#include "screens/SplashScreenController.h"
#include "support/RefusingPort.h"
#include "support/TestDataServer.h"
#include "support/TestPromoList.h"
#include "widgets/MessageWindowManager.h"

namespace nimbrel::testing {
namespace {

// Each test meets the display, the language and the data folder as a fresh start of the application does, and
// leaves none of them to the tests after it: the first one applies the stored video settings, which would
// otherwise carry into the next test's window.
class StartUpRender : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDisplay();
        std::random_device rd;
        Home = std::filesystem::temp_directory_path() / ("nimbrel-start-" + std::to_string(rd()));
        std::filesystem::create_directories(Home / "files");
        SetPersistentDataPathOverride((Home / "files").string());
    }
    void TearDown() override {
        SetPersistentDataPathOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(Home, ignored);
        ResetDisplay();
    }
    static void ResetDisplay() {
        LocalizationManager::SetLanguage("English");
        Localization::SetBackend(nullptr);
        QualitySettings::ResetToDefaults();
        RenderQuality::Reset();
        RenderSettings::Reset();
    }

    std::filesystem::path Home;
};

// What the player sees from a fresh start: the splash with its video and blinking label once the data is in
// (the clip held before its end, which would lead on by itself), then the main menu it leads to.
TEST_F(StartUpRender, TheSplashAndTheMainMenuItLeadsTo) {
    TestDataServer server;
    ASSERT_TRUE(server.Started);
    std::string error;
    ASSERT_TRUE(tools::DataPacker::Pack(std::string(NIMBREL_SOURCE_DIR) + "/data/SimData",
                                        server.Path("Nimbrel/Mobile/SimData.zip"), error));
    server.Put("Nimbrel/Mobile/SimDataVersion.txt", "1");
    const HttpRequestOptions options = TestDataServer::Options();
    const SimDataServer data{server.Url("Nimbrel/Mobile/SimDataVersion.txt"),
                             server.Url("Nimbrel/Mobile/SimData.zip"), options, options};
    {
        auto engine = std::make_unique<Engine>();
        std::unique_ptr<Window> window = OpenTestWindow(1200, 540);
        ASSERT_NE(window, nullptr);
        InstallLocalizationTables();
        Input::SetPhysicalControllersIgnored(true);
        RegisterContent({.Data = data, .Promo = ServeTestPromoList()});
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        auto run = [&](const std::function<bool()>& done, int limit) {
            for (int i = 0; i < limit && !done(); ++i) {
                engine->Step(1.0f / 60.0f);
                SleepMilliseconds(1);
            }
            return done();
        };
        SplashScreenController* controller = nullptr;
        ASSERT_TRUE(
            run([&] { return (controller = FindObjectOfType<SplashScreenController>()) != nullptr; }, 5));
        MenuUIManager* menu = MenuUIManager::Instance();
        VideoPlayer* video = FindObjectOfType<VideoPlayer>();
        ASSERT_TRUE(video->IsPlaying());
        // The clip is held in mid-flight, among its gates, so the splash waits for the key with its label.
        ASSERT_TRUE(run([&] { return video->PlaybackTime() > 1.0; }, 400));
        video->Stop();
        ASSERT_TRUE(run([&] { return controller->IsFilesVerified(); }, 3000));
        // Into the blink.
        for (int i = 0; i < 90; ++i) engine->Step(1.0f / 60.0f);
        EXPECT_EQ(menu->CurrentMenuUIState(), MenuUIState::START_SPLASH_SCREEN);
        RenderSystem& renderer = engine->GetSystem<RenderSystem>();
        // The screen buffer follows the applied video settings from the next frame on.
        engine->Step(1.0f / 60.0f);
        auto splash = renderer.Capture();
        splash->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/StartUp.Splash.png");

        Input::System().SimulateKey(KeyCode::SPACE, true);
        engine->Step(1.0f / 60.0f);
        Input::System().SimulateKey(KeyCode::SPACE, false);
        EXPECT_EQ(menu->CurrentMenuUIState(), MenuUIState::MAIN_MENU_SCREEN);
        ASSERT_TRUE(run([&] { return !SceneManager::GetSceneByName(SceneNames::SPLASH); }, 300));
        engine->Step(1.0f / 60.0f);
        auto mainMenu = renderer.Capture();
        mainMenu->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/StartUp.MainMenu.png");

        // The two pictures differ: the splash has gone.
        int differing = 0;
        for (int y = 0; y < splash->Height(); y += 8)
            for (int x = 0; x < splash->Width(); x += 8) {
                Color32 a = splash->GetPixel32(x, y), b = mainMenu->GetPixel32(x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_GT(differing, splash->Width() * splash->Height() / 64 / 2);
        engine.reset();
        window.reset();
    }
}

// No server and no data: the warning over the splash, as the player meets it, with the failure named on the
// progress line, in English and German.
TEST_F(StartUpRender, TheWarningOverTheSplash) {
    const HttpRequestOptions options = TestDataServer::Options();
    RefusingPort nowhere;
    ASSERT_TRUE(nowhere.Bound);
    const SimDataServer data{nowhere.Url("v"), nowhere.Url("p"), options, options};
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        auto engine = std::make_unique<Engine>();
        // The application's own window, as `make run` opens it.
        std::unique_ptr<Window> window = Window::Open();
        ASSERT_NE(window, nullptr);
        InstallLocalizationTables();
        ASSERT_TRUE(LocalizationManager::SetLanguage(language));
        RegisterContent({.Data = data, .Promo = ServeTestPromoList()});
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        // The host's own loop, which draws the interface also while no scene has a camera. It steps with the
        // real frame time, so a frame-rate target makes the frames span the warning's delay however fast this
        // machine draws them.
        Time::SetTargetFrameRate(60);
        Host::Run(*engine, *window, 90);
        MessageWindowManager* windows = MessageWindowManager::Instance();
        ASSERT_TRUE(windows && windows->IsMessageWindowOpened());
        engine->GetSystem<RenderSystem>().Capture()->WritePng(
            std::string(NIMBREL_TEST_ARTIFACTS) + "/render/StartUp.FailureWarning." + language + ".png");
        engine.reset();
        window.reset();
    }
}

}  // namespace
}  // namespace nimbrel::testing
