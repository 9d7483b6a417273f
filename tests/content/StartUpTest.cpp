#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "core/DataRootFixture.h"
#include "core/MenuUIManager.h"
#include "core/SimDataDownloader.h"
#include "datapack/DataPacker.h"
#include "engine/core/Threads.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/TableLocalization.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/video/VideoPlayer.h"
#include "screens/SplashScreenController.h"
#include "support/LogCapture.h"
#include "support/RefusingPort.h"
#include "support/TestDataServer.h"
#include "support/TestPromoList.h"
#include "support/ZipWriter.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"

using namespace nimbrel;
using namespace nimbrel::testing;
namespace fs = std::filesystem;
using S = MenuUIState;

namespace {

constexpr const char* VERSION_PATH = "Nimbrel/Mobile/SimDataVersion.txt";
constexpr const char* PACKAGE_PATH = "Nimbrel/Mobile/SimData.zip";

std::string English(const char* term) {
    return LocalizationManager::Translate(term);
}

// The application's own start: the splash scene against a data server of the test's own, serving the data
// package the build publishes.
class StartUpTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        InstallLocalizationTables();
        Input::SetPhysicalControllersIgnored(true);
        UISystem::Get().SetScreenSize({2400, 1080});
        ASSERT_TRUE(Server.Started);
        ASSERT_TRUE(Nowhere.Bound);
        std::string error;
        ASSERT_TRUE(tools::DataPacker::Pack(std::string(NIMBREL_SOURCE_DIR) + "/data/SimData",
                                            Server.Path(PACKAGE_PATH), error))
            << error;
        Server.Put(VERSION_PATH, "5");
        UseServer(Server.Url(VERSION_PATH), Server.Url(PACKAGE_PATH));
    }
    static SimDataServer ServerAt(const std::string& versionUrl, const std::string& packageUrl) {
        const HttpRequestOptions options = TestDataServer::Options();
        return {versionUrl, packageUrl, options, options};
    }
    SimDataServer NoServer() const { return ServerAt(Nowhere.Url("v"), Nowhere.Url("p")); }
    void UseNoServer() { RegisterContent({.Data = NoServer(), .Promo = ServeTestPromoList()}); }
    // The splash scenes loaded from now on update from this server.
    static void UseServer(const std::string& versionUrl, const std::string& packageUrl) {
        RegisterContent({.Data = ServerAt(versionUrl, packageUrl), .Promo = ServeTestPromoList()});
    }

    // Loads the splash scene; the video is held so that only the test decides when it ends.
    void Launch() {
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        Frames(2);
        Menu = MenuUIManager::Instance();
        Controller = FindObjectOfType<SplashScreenController>();
        Video = FindObjectOfType<VideoPlayer>();
        ASSERT_NE(Menu, nullptr);
        ASSERT_NE(Controller, nullptr);
        ASSERT_NE(Video, nullptr);
        Video->Stop();
        Progress = FindText("Loading Progress");
        AnyKey = FindText("Any Key");
        ASSERT_NE(Progress, nullptr);
        ASSERT_NE(AnyKey, nullptr);
    }
    static Text* FindText(const char* name) {
        for (Text* text : FindObjectsOfType<Text>(true))
            if (text->GetGameObject()->Name() == name) return text;
        return nullptr;
    }
    // Frames until the condition holds; the pauses let the download and unpack workers get on.
    void RunUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1);
            SleepMilliseconds(1);
        }
        ASSERT_TRUE(done());
    }
    void PressKey(KeyCode key) {
        Input::System().SimulateKey(key, true);
        Frames(1);
        Input::System().SimulateKey(key, false);
    }
    bool SplashLoaded() const { return SceneManager::GetSceneByName(SceneNames::SPLASH) != nullptr; }

    TestDataServer Server;
    RefusingPort Nowhere;
    MenuUIManager* Menu = nullptr;
    SplashScreenController* Controller = nullptr;
    VideoPlayer* Video = nullptr;
    Text* Progress = nullptr;
    Text* AnyKey = nullptr;
};

TEST_F(StartUpTest, AFreshDataFolderIsDownloadedVerifiedAndLeftForTheMainMenuOnAKey) {
    Launch();
    std::vector<std::string> steps;
    RunUntil([&] {
        if (Progress->GetGameObject()->ActiveSelf() && (steps.empty() || steps.back() != Progress->GetText()))
            steps.push_back(Progress->GetText());
        return Controller->IsFilesVerified();
    });
    EXPECT_EQ(steps, (std::vector<std::string>{English("Splash Screen/Downloading Sim Data"),
                                               English("Splash Screen/Initializing Background"),
                                               English("Splash Screen/Initializing Menu"),
                                               English("Splash Screen/Generating Buttons"),
                                               English("Splash Screen/Verifying Data")}));
    // The package is installed and the store wrote the user's files into it.
    EXPECT_TRUE(DataExists("QuadAssembler.txt"));
    EXPECT_TRUE(DataExists("Settings/GeneralSettings.json"));
    EXPECT_EQ(ReadBytes(Folder() + "/SimDataVersion.txt"), "5");
    EXPECT_TRUE(SceneManager::GetSceneByName(SceneNames::BACKGROUND));
    EXPECT_TRUE(SceneManager::GetSceneByName(SceneNames::MENU));

    // Verified, the video still running, nobody pressing: the splash waits with its blinking label.
    EXPECT_FALSE(Progress->GetGameObject()->ActiveSelf());
    EXPECT_EQ(GameObject::Find("Loading Animation"), nullptr) << "hidden";
    ASSERT_TRUE(AnyKey->GetGameObject()->ActiveSelf());
    EXPECT_EQ(AnyKey->GetText(), English("Splash Screen/Touch The Screen"));
    float lowest = 1, highest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        lowest = std::min(lowest, AnyKey->GetColor().a);
        highest = std::max(highest, AnyKey->GetColor().a);
    }
    EXPECT_GT(highest - lowest, 0.3f) << "the label blinks";
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::START_SPLASH_SCREEN);

    PressKey(KeyCode::SPACE);
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
    // The splash scene goes once its screen has faded out, and the managers it brought stay.
    EXPECT_TRUE(SplashLoaded());
    RunUntil([&] { return !SplashLoaded(); }, 300);
    EXPECT_FALSE(Menu->IsTransitionInProgress());
    EXPECT_EQ(MenuUIManager::Instance(), Menu);
    EXPECT_EQ(SimDataDownloader::Instance(), nullptr);
}

// The main menu is requested the moment the last of its conditions arrives: verification, and either the
// video's end or a key.
TEST_F(StartUpTest, TheMainMenuFollowsVerificationAndTheVideosEndOrAKey) {
    struct Case {
        const char* name;
        bool keyWhileVerifying;
        bool videoEndsWhileVerifying;
        bool videoEndsAfterwards;
    };
    const Case cases[] = {
        {"key while verifying", true, false, false},
        {"video ends while verifying", false, true, false},
        {"video ends after verification", false, false, true},
    };
    // The installed data is enough; the server is out of reach.
    UseNoServer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseNoServer();
        WriteData("QuadAssembler.txt", "installed");
        Launch();
        RunUntil([&] { return Progress->GetText() == English("Splash Screen/Verifying Data"); });
        ASSERT_FALSE(Controller->IsFilesVerified());
        if (c.keyWhileVerifying) PressKey(KeyCode::SPACE);
        if (c.videoEndsWhileVerifying) Controller->LoopPointReached(Video);
        EXPECT_EQ(Menu->CurrentMenuUIState(), S::START_SPLASH_SCREEN);
        RunUntil([&] { return Controller->IsFilesVerified(); });
        if (c.videoEndsAfterwards) {
            Frames(20);
            EXPECT_EQ(Menu->CurrentMenuUIState(), S::START_SPLASH_SCREEN);
            // The real clip this time, played to its end.
            Video->Play();
            RunUntil([&] { return !Video->IsPlaying(); }, 1000);
        }
        EXPECT_EQ(Menu->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
    }
}

// No server and no data: the warning opens over the splash and start-up goes no further.
TEST_F(StartUpTest, WithoutServerOrDataTheWarningOpensOverTheSplash) {
    UseNoServer();
    Launch();
    MessageWindowManager* windows = MessageWindowManager::Instance();
    ASSERT_NE(windows, nullptr);
    RunUntil([&] { return windows->IsMessageWindowOpened(); }, 600);
    std::vector<std::string> texts;
    for (Text* text : windows->DefaultMessageWindow()->GetGameObject()->GetComponentsInChildren<Text>())
        texts.push_back(text->GetText());
    EXPECT_NE(std::find(texts.begin(), texts.end(), English("User Display Notification/Warning")),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), English("User Display Notification/Failed To Download")),
              texts.end());
    Frames(60);
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::START_SPLASH_SCREEN);
    EXPECT_EQ(Progress->GetText(), English("Splash Screen/Failed No Network"));
    EXPECT_FALSE(SceneManager::GetSceneByName(SceneNames::BACKGROUND));
    EXPECT_FALSE(DataExists(""));
    // Its one button, the one Return and Escape press, is lit rather than looking switched off.
    NimbrelButton* dismiss = windows->DefaultMessageWindow()->FirstNButton();
    ASSERT_NE(dismiss, nullptr);
    EXPECT_FLOAT_EQ(dismiss->Text()->GetColor().a, NimbrelButton::TEXT_ACTIVE_ALPHA);
}

// The progress line names what failed, and the spinner stops.
TEST_F(StartUpTest, TheProgressLineNamesTheFailure) {
    struct Case {
        const char* name;
        const char* versionPath;  // nullptr: nothing listens
        const char* package;      // served in place of the package; nullptr: the build's package
        const char* term;
    };
    const Case cases[] = {
        {"no network", nullptr, nullptr, "Splash Screen/Failed No Network"},
        {"server error", "Nimbrel/Mobile/Missing.txt", nullptr, "Splash Screen/Failed Server Error"},
        {"refused package", VERSION_PATH, "<html>not a zip</html>", "Splash Screen/Failed Refused Package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.package) Server.Put(PACKAGE_PATH, c.package);
        if (c.versionPath)
            UseServer(Server.Url(c.versionPath), Server.Url(PACKAGE_PATH));
        else
            UseNoServer();
        Launch();
        RunUntil([&] { return Controller->IsFailed(); }, 600);
        Frames(2);
        EXPECT_EQ(Progress->GetText(), English(c.term));
        EXPECT_TRUE(Progress->GetGameObject()->ActiveInHierarchy());
        GameObject* spinner = GameObject::Find("Loading Animation");
        EXPECT_TRUE(spinner == nullptr || !spinner->ActiveInHierarchy()) << "the spinner still runs";
    }
}

// Return or Escape close the warning (no focus controller runs on the splash); start-up stays stopped, and
// no later key leads anywhere.
TEST_F(StartUpTest, DismissingTheStartUpFailureWindowLeavesStartUpStopped) {
    for (KeyCode key : {KeyCode::RETURN, KeyCode::ESCAPE}) {
        SCOPED_TRACE(static_cast<int>(key));
        TearDown();
        SetUp();
        UseNoServer();
        Launch();
        MessageWindowManager* windows = MessageWindowManager::Instance();
        ASSERT_NE(windows, nullptr);
        RunUntil([&] { return windows->IsMessageWindowOpened(); }, 600);
        PressKey(key);
        RunUntil([&] { return !windows->IsMessageWindowOpened(); }, 120);
        PressKey(KeyCode::SPACE);
        Controller->LoopPointReached(Video);
        Frames(60);
        EXPECT_FALSE(windows->IsMessageWindowOpened());
        EXPECT_EQ(Menu->CurrentMenuUIState(), S::START_SPLASH_SCREEN);
        EXPECT_TRUE(Controller->IsFailed());
        EXPECT_FALSE(Controller->IsFilesVerified());
        EXPECT_FALSE(SceneManager::GetSceneByName(SceneNames::BACKGROUND));
        EXPECT_TRUE(SplashLoaded());
        EXPECT_EQ(Progress->GetText(), English("Splash Screen/Failed No Network"));
    }
}

// A refused update with valid data on the device goes on with that data to the main menu, which then shows
// one window saying so.
TEST_F(StartUpTest, ARefusedUpdateGoesOnWithTheOldDataAndSaysSoOnce) {
    WriteData("QuadAssembler.txt", "installed");
    std::ofstream(Folder() + "/SimDataVersion.txt", std::ios::binary) << "1";
    Server.Put(PACKAGE_PATH, "<html>not a zip</html>");
    Launch();
    MessageWindowManager* windows = MessageWindowManager::Instance();
    RunUntil([&] { return Controller->IsFilesVerified(); });
    EXPECT_FALSE(Controller->IsFailed());
    EXPECT_EQ(ReadData("QuadAssembler.txt"), "installed");
    PressKey(KeyCode::SPACE);
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::MAIN_MENU_SCREEN);
    int opened = 0;
    bool wasOpen = false;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        const bool open = windows->IsMessageWindowOpened();
        if (open && !wasOpen) {
            ++opened;
            std::vector<std::string> texts;
            for (Text* text :
                 windows->DefaultMessageWindow()->GetGameObject()->GetComponentsInChildren<Text>())
                texts.push_back(text->GetText());
            EXPECT_NE(
                std::find(texts.begin(), texts.end(), English("User Display Notification/Update Failed")),
                texts.end());
            PressKey(KeyCode::RETURN);
        }
        wasOpen = open;
    }
    EXPECT_EQ(opened, 1);
}

// Start-up without the scene loader it hands the next step to says so instead of stalling in silence.
TEST_F(StartUpTest, AMissingSceneLoaderIsLoggedInsteadOfStallingSilently) {
    UseNoServer();
    WriteData("QuadAssembler.txt", "installed");
    LogCapture log;
    GameObject* holder = GameObject::Create("Start-up alone");
    holder->AddComponent<SimDataDownloader>(NoServer());
    auto* controller = holder->AddComponent<SplashScreenController>();
    RunUntil([&] { return log.Contains("there is no SceneLoadManager"); }, 600);
    EXPECT_TRUE(log.Contains("SplashScreenController :: OnSimDataReady :: there is no SceneLoadManager"));
    EXPECT_FALSE(controller->IsFailed());
}

}  // namespace
