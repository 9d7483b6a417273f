// The stick pipeline reaches the menu state and the restart gate through their managers.
#include <filesystem>

#include "controls/ControlsFixture.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/Maps.h"
#include "core/MenuUIManager.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "engine/io/AppPaths.h"

namespace nimbrel::testing {
namespace {

// Channel 6 lies outside channels 0 to 3, which the calibration below gives to roll, pitch,
// throttle and yaw, so moving the switch moves no stick.
constexpr int RESET = 6;
constexpr const char* MAP_SCENE = "Reset Switch Test Map";

// Builds the managers around a calibrated radio and counts restart events, so a test only has to
// set the menu state and flip the switch.
class ResetSwitchRestartTest : public ControlsTest {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the running test and emptied first, so files left by an earlier run cannot
        // affect this one.
        _folder = std::filesystem::path(NIMBREL_TEST_ARTIFACTS) / "controls" / info->name();
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "SimData" / "Settings" / "Rates");
        SetPersistentDataPathOverride((_folder / "files").string());
        ControlsTest::SetUp();

        SceneManager::RegisterScene(MAP_SCENE, [](Scene&) { GameObject::Create("Ground"); });
        menu = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
        scenes = GameObject::Create("SceneLoadManager")->AddComponent<SceneLoadManager>();
        // The map entry, the registered scene and the later LoadScene call must all use the same
        // name.
        scenes->SetMaps(Maps{{Map{MAP_SCENE, nullptr, false}}});
        settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        MakeInputManager();
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        // Set up in the same scene: linked when it starts.
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        // The callback captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        ApplicationManager::OnGameSceneRestart.Add(this, [this] { ++restarts; });

        settings->VerifyFiles();
        Frames(12);
        JoystickSettings js;
        js.FillWithEditorValues();
        // The radio's own calibration: another controller's would be discarded when the radio is plugged in.
        js.JoystickName = "FrSky Taranis Joystick - FrSky Taranis Joystick";
        js.IsCalibrated = true;
        js.IsRadioTransmitter = true;
        for (int channel : {0, 1, 2, 3}) js.Axis.push_back({channel, -1.0f, 1.0f, 0.0f});
        js.IndexRoll = 0;
        js.IndexPitch = 1;
        js.IndexThrottle = 2;
        js.IndexYaw = 3;
        js.IndexReset = RESET;
        settings->SetJoystickSettings(js);
        // The copy comes after the new settings are stored and before the radio is plugged in, so
        // the joystick manager already holds the matching calibration by then.
        joystick->CopyJoystickSettings();
        Plug(Radio());
        // The switch rests at -1 for two frames, which makes the first flip to 1 a real change.
        Input::System().SimulateAxis(ControllerAxisName(RESET), -1);
        Frames(2);
    }
    void TearDown() override {
        ApplicationManager::OnGameSceneRestart.Remove(this);
        ControlsTest::TearDown();
        SetPersistentDataPathOverride("");
    }
    void FlipReset(float value) {
        Input::System().SimulateAxis(ControllerAxisName(RESET), value);
        Frames(1);
    }

    MenuUIManager* menu = nullptr;
    SceneLoadManager* scenes = nullptr;
    SettingsManager* settings = nullptr;
    JoystickManager* joystick = nullptr;
    int restarts = 0;

private:
    std::filesystem::path _folder;
};

TEST_F(ResetSwitchRestartTest, ResetSwitchRestartsAFlightThroughTheApplicationGate) {
    LogCapture log;
    // In the menus the pipeline sees the menu's state and restarts nothing.
    menu->ChangeMenuUIState(MenuUIState::MAIN_MENU_SCREEN);
    FlipReset(1);
    EXPECT_EQ(restarts, 0);
    // Zero restarts would also result from a missing service; the absent message shows that the
    // menu state held the restart back.
    EXPECT_FALSE(log.Contains("no restart service is bound"));

    menu->ChangeMenuUIState(MenuUIState::LOADING_SCENE_SCREEN);
    scenes->LoadScene(MAP_SCENE, LoadSceneMode::ADDITIVE);
    Frames(3);
    menu->ChangeMenuUIState(MenuUIState::IN_GAME_SCREEN);
    // The switch was left at 1 by the flip in the menu, so only -1 moves it now.
    FlipReset(-1);
    // The count runs from the start of the test, so exactly 1 also shows that the menu flip was
    // not saved up and carried out later.
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace nimbrel::testing
