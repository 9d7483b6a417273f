// The main menu with its promotion banner (a list and pictures from a loopback server) and the flight view
// with the flight overlay, drawn with Mesa's software GL for someone to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/OverlayContent.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "drone/electronics/Receiver.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/core/Threads.h"
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Localization.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/AdsPromo.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/PcDateAndTime.h"
#include "support/DataPackageCopy.h"
#include "support/FakeTrackManager.h"
#include "support/FlightManagers.h"
#include "support/StartUpHold.h"
#include "support/TestDataServer.h"
#include "support/TestPromoList.h"

namespace nimbrel::testing {
namespace {

// Each test brings a screen into the wanted state by stepping the engine with fixed time steps,
// then hands over to Keep, which saves the frame as a PNG. The assertions guard only the
// conditions for a meaningful picture; the pixels are not compared with anything. The banner test
// goes through the registered content and its scenes, while the flight test builds its canvas,
// overlay and managers by hand.
constexpr int WIDTH = 1200;
constexpr int HEIGHT = 540;
constexpr float FRAME = 1.0f / 60.0f;

// Binary mode keeps the picture bytes unchanged. A file that can't be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OverlaysRender : public SizedRenderTest<WIDTH, HEIGHT> {
protected:
    void SetUp() override {
        SizedRenderTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        Localization::SetBackend(nullptr);
        ASSERT_TRUE(InstallLocalizationTables());
        std::filesystem::create_directories(std::string(NIMBREL_TEST_ARTIFACTS) + "/render");
    }
    void TearDown() override {
        SizedRenderTest::TearDown();
        Localization::SetBackend(nullptr);
    }
    // One more step is run first so that changes made just before the call are in the captured
    // frame. The name becomes part of the file name: "FlightOverlay" is written as
    // render/Overlays_FlightOverlay.png.
    void Keep(const std::string& name) {
        engine().Step(FRAME);
        std::shared_ptr<Texture2D> image = engine().GetSystem<RenderSystem>().Capture();
        ASSERT_NE(image, nullptr);
        image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/Overlays_" + name + ".png");
    }

    DataPackageCopy data;
};

TEST_F(OverlaysRender, MainMenuWithTheBanner) {
    TestDataServer server;
    ASSERT_TRUE(server.Started);
    for (const char* picture : {"Cup.png", "Tracks.png"})
        server.Put(std::string("Nimbrel/Promo/") + picture,
                   ReadFile(std::string(NIMBREL_SOURCE_DIR) + "/data/Promo/" + picture));
    // The list is put together at run time because the picture's address comes from the running
    // server. The first raw string ends just after an opening quote, and the last one starts with
    // the closing quote.
    server.Put("Nimbrel/Promo/Banners.json",
               R"({"Items": [{"adUrl": "https://nimbrel.example.org/cup", "adImage": ")" +
                   server.Url("Nimbrel/Promo/Cup.png") + R"("}]})");

    FakeTrackManager tracks;
    RegisterContent({.Promo = TestPromoSource(server, "Nimbrel/Promo/Banners.json")});
    SceneManager::LoadSceneAsync(SceneNames::SPLASH);
    engine().Step(FRAME);
    HoldStartUp();
    MenuUIManager* menu = MenuUIManager::Instance();
    SceneLoadManager* loader = SceneLoadManager::Instance();
    // The callback captures locals by reference, which holds because the steps that run it happen
    // further down in this same test.
    loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                      [&] { loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
    // The order of the checks matters: the first button is looked at only once the list exists and
    // its pool is built.
    auto ready = [] {
        auto* list = FindObjectOfType<ChooseTrackButtonListener>();
        return list && !list->IsBuildingPool() && list->TrackButtons()[0];
    };
    for (int i = 0; i < 300 && !ready(); ++i) engine().Step(FRAME);
    menu->ChangeMenuUIState(MenuUIState::MAIN_MENU_SCREEN);
    AdsPromo* promo = FindObjectOfType<AdsPromo>();
    ASSERT_NE(promo, nullptr);
    // The download takes real time, while the engine only knows the time it is given. Up to 4000
    // rounds with a sleep of 1 ms allow at least 4 s for the server, yet advance the scene by only
    // 4000 * 0.0001 = 0.4 s.
    for (int i = 0; i < 4000 && !promo->LoadingEnded(); ++i) {
        engine().Step(1e-4f);
        if (!promo->LoadingEnded()) SleepMilliseconds(1);
    }
    // Loading can end without a banner, so the result is checked separately from the end.
    ASSERT_TRUE(promo->AdsLoaded());
    // 60 steps of 1/60 s give the menu one second to settle before the picture is taken.
    for (int i = 0; i < 60; ++i) engine().Step(FRAME);
    Keep("MainMenuBanner");
}

TEST_F(OverlaysRender, FlightViewWithTheOverlay) {
    auto* settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
    settings->VerifyFiles();
    for (int i = 0; i < 60 && !settings->IsVerified(); ++i) engine().Step(FRAME);
    ASSERT_TRUE(settings->IsVerified());
    // Set once the files are verified and before the overlay is built.
    settings->GeneralSettings().JoystickHUD = 1;

    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Screens");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    GameObject* screen =
        GameObject::CreateWith<RectTransform>("IN_GAME_SCREEN", canvasObject->GetTransform());
    screen->GetTransformAs<RectTransform>()->StretchToParent();
    PcDateAndTime* overlay = OverlayContent::BuildFlightOverlay(screen->GetTransformAs<RectTransform>());
    FlightManagers managers = FlightManagers::Create();
    managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
    for (int i = 0; i < 60; ++i) engine().Step(FRAME);
    // The overlay was built before the managers and the map, so it has no drone at first and must
    // have picked one up during the 60 steps above.
    ASSERT_NE(overlay->Drone(), nullptr);
    // A low rate held for over a second shows the warning.
    for (int i = 0; i < 40; ++i) engine().Step(1.0f / 30);
    RadioReceiverModule* receiver = overlay->Drone()->JoystickReceiver();
    ASSERT_NE(receiver, nullptr);
    // The stick values are written last, with only Keep's single step to follow. They all differ,
    // so swapped axes would show in the picture.
    receiver->Roll = 250;
    receiver->Pitch = 400;
    receiver->Yaw = -300;
    receiver->Throttle = 1650;
    Keep("FlightOverlay");
}

}  // namespace
}  // namespace nimbrel::testing
