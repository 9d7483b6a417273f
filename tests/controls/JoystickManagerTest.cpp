/*
 * Checks the path from raw controller axes, touch sticks and keys to the roll, pitch, yaw,
 * throttle, arm and flight-mode commands. A test stores a calibration, sets buffer slots, sticks
 * or keys, lets a frame run and reads the result from the joystick manager. The fixture collects
 * arm, mode and restart events as strings in one list, so both their order and their absence can
 * be compared. A calibration reaches the pipeline only once it is copied into the manager's
 * working settings, which the fixture's helpers do before they plug in the radio.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "controls/ControlsFixture.h"
#include "controls/JoystickManager.h"
#include "core/SettingsManager.h"
#include "engine/io/AppPaths.h"

using namespace nimbrel;
using nimbrel::testing::ControlsTest;
using nimbrel::testing::DataRoot;
using nimbrel::testing::LogCapture;

namespace {

// A touch stick whose deflection is set by the test. The left one supplies yaw (horizontal) and
// throttle (vertical), the right one roll and pitch; a value stays until the next Set.
struct FakeStick : MobileJoystick {
    void Set(float horizontal, float vertical) {
        _fakeHorizontal = horizontal;
        _fakeVertical = vertical;
    }
    float Horizontal() const override { return _fakeHorizontal; }
    float Vertical() const override { return _fakeVertical; }
    float _fakeHorizontal = 0;
    float _fakeVertical = 0;
};

// Buffer slots of the test radio's calibration.
constexpr int ROLL = 0, PITCH = 1, THROTTLE = 2, YAW = 3, ARM = 4, FLIGHT_MODE = 5, RESET = 6;

// Every channel calibrated with the same uneven range, so rest, limits and both sides are told apart.
JoystickSettings RadioCalibration() {
    // Starts from the editor's default values and then overrides what the tests depend on, so
    // fields not named here keep those defaults.
    JoystickSettings js;
    js.FillWithEditorValues();
    // Goes with the default device name of Radio(), since a calibration belongs to the controller
    // of its name.
    js.JoystickName = "FrSky Taranis Joystick - FrSky Taranis Joystick";
    js.IsCalibrated = true;
    js.IsRadioTransmitter = true;
    // The numbers are minimum -0.8, maximum 0.9 and rest 0.1, so the travel is 0.8 above rest and
    // 0.9 below. A raw 0.5 becomes 0.4 / 0.8 = 0.5, and a raw -0.35 becomes -0.45 / 0.9 = -0.5.
    for (int channel : {PITCH, ROLL, THROTTLE, YAW}) js.Axis.push_back({channel, -0.8f, 0.9f, 0.1f});
    js.IndexRoll = ROLL;
    js.IndexPitch = PITCH;
    js.IndexThrottle = THROTTLE;
    js.IndexYaw = YAW;
    js.IndexArm = ARM;
    js.IndexFlightMode = FLIGHT_MODE;
    js.IndexReset = RESET;
    return js;
}

// Builds the managers, two fake touch sticks and the links to menu and restart, then lets a test
// act on them frame by frame.
class StickPipelineTest : public ControlsTest {
protected:
    void SetUp() override {
        _root = std::make_unique<DataRoot>();
        ControlsTest::SetUp();

        settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        input = MakeInputManager();
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        GameObject* holder = GameObject::Create("UI Joystick");
        // Both sticks are children of the holder, which is the object the manager shows and hides;
        // one test finds the holder again through the left stick's parent.
        left = GameObject::Create("Left", holder->GetTransform())->AddComponent<FakeStick>();
        right = GameObject::Create("Right", holder->GetTransform())->AddComponent<FakeStick>();
        // Full down is throttle 1000. With the stick centred the throttle would read 1500, above
        // the limit of 1100, and arming would be refused from the start.
        left->Set(0, -1);
        joystick->SetOnScreenSticks(holder, left, right);
        // The manager asks the first callback for the current screen, which a test changes through
        // menuState, and calls the second to restart the flight, recorded here as an event.
        joystick->SetLinks({[this] { return menuState; }, [this] { events.push_back("restart"); }});

        JoystickManager::OnArmStateUpdate.Add(
            this, [this](bool armed) { events.push_back(armed ? "armed" : "disarmed"); });
        JoystickManager::OnArmStateFailed.Add(this, [this] { events.push_back("arm failed"); });
        JoystickManager::OnFlightModeChanged.Add(
            this, [this](int mode) { events.push_back("mode " + std::to_string(mode)); });

        settings->VerifyFiles();
        Frames(12);
        ASSERT_TRUE(settings->IsVerified());
        ASSERT_TRUE(joystick->WorkingJoystickSettings().has_value());
        // Whatever the managers raised while starting up is dropped, so the tests compare only
        // their own events.
        events.clear();
    }
    void TearDown() override {
        // The events are static and their listeners point to this fixture, so they have to be
        // removed before it is gone.
        JoystickManager::OnArmStateUpdate.Remove(this);
        JoystickManager::OnArmStateFailed.Remove(this);
        JoystickManager::OnFlightModeChanged.Remove(this);
        ControlsTest::TearDown();
        _root.reset();
    }

    void Calibrate(const JoystickSettings& js) {
        // Storing alone does not change what the pipeline uses; the second call brings the stored
        // calibration into the working copy.
        settings->SetJoystickSettings(js);
        joystick->CopyJoystickSettings();
    }
    // A calibrated radio on the first controller, its buffer filled from the next frame on.
    void ConnectCalibratedRadio(const JoystickSettings& js = RadioCalibration()) {
        // The calibration is in place before the radio appears, so the first frame with a
        // controller is already a calibrated one.
        Calibrate(js);
        radio = &Plug(Radio());
        // Roll, pitch and yaw stand at their resting value and the throttle at its minimum, so the
        // commands are 0, 0, 0 and 1000 and arming is allowed.
        Hold({{ROLL, 0.1f}, {PITCH, 0.1f}, {THROTTLE, -0.8f}, {YAW, 0.1f}});
        Frames(1);
        // The controller buffer has 20 slots once a pad is being read. A failed assertion leaves
        // only this helper; the calling test goes on.
        ASSERT_EQ(input->ReadInput().size(), 20u);
        events.clear();
    }
    // Exact buffer values for the given slots, held until changed.
    void Hold(std::initializer_list<std::pair<int, float>> slots) {
        // Slots that are not named keep their earlier value. The values belong to the input system
        // and not to the pad, so they have to be cleared separately when a test wants them gone.
        for (auto [slot, value] : slots) Input::System().SimulateAxis(ControllerAxisName(slot), value);
    }
    // The key stays down until it is released here. Arm and mode act on a new press, so a test
    // needs a release and a frame before it can press again.
    void Key(KeyCode key, bool pressed) { Input::System().SimulateKey(key, pressed); }
    std::string ReadDroneFile() const {
        std::ifstream in(_root->Folder / "SimData" / "Settings" / "DroneSettings.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    SettingsManager* settings = nullptr;
    InputManager* input = nullptr;
    JoystickManager* joystick = nullptr;
    FakeStick* left = nullptr;
    FakeStick* right = nullptr;
    VirtualController* radio = nullptr;
    // In flight by default, the one state in these tests in which the reset switch restarts.
    MenuUIState menuState = MenuUIState::IN_GAME_SCREEN;
    std::vector<std::string> events;

private:
    std::unique_ptr<DataRoot> _root;
};

using Strings = std::vector<std::string>;

}  // namespace

// The result is the distance from rest divided by the travel on that side, limited to -1..1.
// Channel 7 rests at its minimum: 0.6 gives 0.4 / 0.8 = 0.5, while anything below rest gives 0.
// Channel 8 rests at its maximum and mirrors this.
TEST_F(StickPipelineTest, NormalizeMeasuresFromRestInUnitsOfEachSidesTravel) {
    JoystickSettings js = RadioCalibration();
    js.Axis.push_back({7, 0.2f, 1.0f, 0.2f});   // no travel below rest
    js.Axis.push_back({8, -1.0f, 0.3f, 0.3f});  // no travel above rest
    Calibrate(js);
    struct Case {
        float value;
        int channel;
        float expected;
    };
    const std::vector<Case> cases = {
        {0.1f, PITCH, 0.0f},    {0.9f, PITCH, 1.0f},
        {-0.8f, PITCH, -1.0f},  {0.5f, PITCH, 0.5f},
        {1.0f, PITCH, 1.0f},  // beyond the recorded maximum: held at full deflection
        {-0.35f, PITCH, -0.5f}, {-1.0f, ROLL, -1.0f},
        {0.0f, 7, 0.0f},  // the side without travel counts as rest
        {0.6f, 7, 0.5f},        {0.9f, 8, 0.0f},
        {-0.35f, 8, -0.5f},     {0.5f, 9, 0.0f},  // no channel map for 9
    };
    for (const Case& c : cases) {
        const float n = joystick->Normalize(c.value, c.channel);
        // A side without travel would otherwise divide by zero, so not-a-number is ruled out on
        // its own before the value is compared.
        EXPECT_FALSE(std::isnan(n));
        EXPECT_NEAR(n, c.expected, 1e-5f) << c.value << " on channel " << c.channel;
    }
}

TEST_F(StickPipelineTest, CalibratedRadioMapsRestLimitsAndInversionToCommands) {
    JoystickSettings js = RadioCalibration();
    // Only the pitch is inverted, so the same raw value on all channels shows that the direction
    // is applied to each channel separately.
    js.InvertPitch = -1;
    ConnectCalibratedRadio(js);
    struct Row {
        float raw;
        float stick;  // roll and yaw (normal), pitch is the inverse
        float throttle;
    };
    const std::vector<Row> rows = {
        {0.1f, 0, 1500},      // at rest
        {0.9f, 500, 2000},    // at the maximum
        {-0.8f, -500, 1000},  // at the minimum
        {0.5f, 250, 1750},    // halfway from rest to the maximum
        {1.0f, 500, 2000},    // beyond the maximum: held at the limit
    };
    // The normalized value is scaled by 500, and the throttle is centred on 1500: a raw 0.5
    // normalizes to 0.5 and gives 250 on a stick and 1750 on the throttle.
    for (const Row& r : rows) {
        Hold({{ROLL, r.raw}, {PITCH, r.raw}, {THROTTLE, r.raw}, {YAW, r.raw}});
        Frames(1);
        EXPECT_NEAR(joystick->Roll(), r.stick, 0.01f) << r.raw;
        EXPECT_NEAR(joystick->Yaw(), r.stick, 0.01f) << r.raw;
        EXPECT_NEAR(joystick->Pitch(), -r.stick, 0.01f) << r.raw;
        EXPECT_NEAR(joystick->Throttle(), r.throttle, 0.01f) << r.raw;
    }
    // The last row held 1.0, beyond the maximum. The limit holds before and after the inversion,
    // so the pitch is exactly -1.
    EXPECT_NEAR(joystick->NormalizedPitch(), -1.0f, 1e-5f);
}

TEST_F(StickPipelineTest, RealRadioAxesReachTheCommands) {
    Calibrate(RadioCalibration());
    // Here the values travel through SDL instead of being held in the input system. This local
    // radio hides the fixture's pointer of the same name, which stays null in this test.
    VirtualController& radio = Plug(Radio());
    radio.SetAxis(ROLL, 0.9f);
    radio.SetAxis(THROTTLE, -0.8f);
    Frames(2);
    // The tolerance is wider than for held values because SDL carries an axis as a 16-bit integer.
    // One step is about 0.00003, which over a travel of 0.8 and a scale of 500 can amount to 0.02.
    EXPECT_NEAR(joystick->Roll(), 500, 0.1f);
    EXPECT_NEAR(joystick->Throttle(), 1000, 0.1f);
}

TEST_F(StickPipelineTest, GamepadThrottleIdlesInTheLowerHalf) {
    JoystickSettings js = RadioCalibration();
    js.IsRadioTransmitter = false;
    // Replaces the four ranges with one for the throttle alone, this time symmetric around a rest
    // of 0.
    js.Axis = {{THROTTLE, -1, 1, 0}};
    ConnectCalibratedRadio(js);
    struct Row {
        float raw, normalized, throttle;
    };
    // The upper half of the axis is stretched over the full range: 0.25 becomes 2 * 0.25 - 1 =
    // -0.5, which is 1250. From 0 downwards the throttle stays at 1000.
    for (const Row& r : std::vector<Row>{{-1, -1, 1000}, {0, -1, 1000}, {0.25f, -0.5f, 1250}, {1, 1, 2000}}) {
        Hold({{THROTTLE, r.raw}});
        Frames(1);
        EXPECT_FLOAT_EQ(joystick->NormalizedThrottle(), r.normalized) << r.raw;
        EXPECT_FLOAT_EQ(joystick->Throttle(), r.throttle) << r.raw;
    }
}

TEST_F(StickPipelineTest, ArmingIsRefusedAboveThrottle1100) {
    // No controller: the throttle comes from the left touch stick.
    left->Set(0, -0.8f);
    Frames(1);
    // 1500 - 0.8 * 500 is exactly 1100, and the limit itself still allows arming. The next value,
    // -0.798, gives 1101 and is refused.
    ASSERT_FLOAT_EQ(joystick->Throttle(), 1100);
    joystick->SetArmedStatus(true, false);
    EXPECT_TRUE(joystick->Armed());
    EXPECT_EQ(events, Strings{"armed"});

    events.clear();
    left->Set(0, -0.798f);
    Frames(1);
    ASSERT_GT(joystick->Throttle(), 1100);
    joystick->SetArmedStatus(true, false);
    EXPECT_FALSE(joystick->Armed());
    // A refused request does not leave the earlier state alone: the drone was armed, and it is
    // disarmed after the failure is reported.
    EXPECT_EQ(events, (Strings{"arm failed", "disarmed"}));
}

// The manager starts out armed, so a request to disarm shows whether the freeze holds. The second
// argument of SetArmedStatus forces the change past the freeze.
TEST_F(StickPipelineTest, FrozenArmingIgnoresRequestsUnlessForced) {
    joystick->FreezeArm(true);
    joystick->SetArmedStatus(false, false);
    EXPECT_TRUE(joystick->Armed());
    EXPECT_TRUE(events.empty());
    joystick->SetArmedStatus(false, true);
    EXPECT_FALSE(joystick->Armed());
    // Forced arming still obeys the throttle rule.
    left->Set(0, 1);
    Frames(1);
    joystick->SetArmedStatus(true, true);
    EXPECT_FALSE(joystick->Armed());
    // The refusal reports "disarmed" once more although the drone was already disarmed, so
    // listeners must expect the event without a change of state.
    EXPECT_EQ(events, (Strings{"disarmed", "arm failed", "disarmed"}));
}

// A lesson that froze the arm state keeps it whatever the pilot does with the radio's arm switch or the P
// key; once released, the next flip of the switch acts again.
TEST_F(StickPipelineTest, FrozenArmStateIgnoresTheSwitchChannelAndTheKey) {
    ConnectCalibratedRadio();
    Hold({{ARM, 0.8f}});
    // The switch jumps from 0 to 0.8 in this frame and is read as on, so the drone is armed by the
    // switch before the freeze.
    Frames(1);
    ASSERT_TRUE(joystick->Armed());
    joystick->FreezeArm(true);
    events.clear();
    struct Step {
        float arm;
        bool key;
        bool armed;
        const char* event;  // nullptr: nothing raised
    };
    const std::vector<Step> steps = {
        {0.0f, false, true, nullptr},   // switch off: a jump the unfrozen pipeline would act on
        {0.8f, false, true, nullptr},   // on again
        {-1.0f, false, true, nullptr},  // fully off
        {-1.0f, true, true, nullptr},   // the arm key
        {-1.0f, false, true, nullptr},
    };
    // The events are not cleared between the steps, so one raised in an early step would fail that
    // step and every later one.
    for (size_t i = 0; i < steps.size(); ++i) {
        Hold({{ARM, steps[i].arm}});
        Key(KeyCode::P, steps[i].key);
        Frames(1);
        EXPECT_EQ(joystick->Armed(), steps[i].armed) << "step " << i;
        EXPECT_EQ(events, steps[i].event ? Strings{steps[i].event} : Strings{}) << "step " << i;
    }
    joystick->FreezeArm(false);
    // The switch jumps from -1 to 0.8 and raises "armed" although the state never changed. The
    // next jump, to 0, disarms.
    Hold({{ARM, 0.8f}});
    Frames(1);
    Hold({{ARM, 0.0f}});
    Frames(1);
    EXPECT_FALSE(joystick->Armed());
    EXPECT_EQ(events, (Strings{"armed", "disarmed"}));
}

// Disarms first, so that the new drone's arming is seen as a change. Without a channel for the arm
// switch a new drone is armed; with one, the switch's position decides, and here it is fully off.
TEST_F(StickPipelineTest, NewDroneArmsUnlessAnArmSwitchIsOff) {
    joystick->SetArmedStatus(false, false);
    JoystickSettings js = RadioCalibration();
    js.IndexArm = -1;
    Calibrate(js);
    joystick->OnDroneCreated();
    EXPECT_TRUE(joystick->Armed());

    ConnectCalibratedRadio();
    Hold({{ARM, -1}});
    Frames(1);
    joystick->OnDroneCreated();
    EXPECT_FALSE(joystick->Armed());
}

// A change of 0.25 between two frames is ignored and one of 0.3 acts. Once a jump counts, the new
// position decides: above 0.75 arms, anything else disarms.
TEST_F(StickPipelineTest, ArmSwitchActsOnJumpsAboveTheDelta) {
    ConnectCalibratedRadio();
    struct Step {
        float arm;
        const char* event;  // nullptr: nothing raised
    };
    const std::vector<Step> steps = {
        {0.25f, nullptr},    // 0 -> 0.25: not more than the delta
        {0.0f, nullptr},     //
        {0.8f, "armed"},     // 0 -> 0.8
        {0.5f, "disarmed"},  // 0.8 -> 0.5: a jump, and not above 0.75
        {0.8f, "armed"},     //
        {0.6f, nullptr},     // 0.8 -> 0.6: too small
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        events.clear();
        Hold({{ARM, steps[i].arm}});
        Frames(1);
        EXPECT_EQ(events, steps[i].event ? Strings{steps[i].event} : Strings{}) << "step " << i;
    }
    EXPECT_TRUE(joystick->Armed());
    // The raw value follows the switch even when the step is too small to act, so it can read 0.6
    // while the state from 0.8 still stands.
    EXPECT_FLOAT_EQ(joystick->RawArm(), 0.6f);
}

TEST_F(StickPipelineTest, InvertedSwitchReadsMirrored) {
    JoystickSettings js = RadioCalibration();
    js.InvertArm = -1;
    ConnectCalibratedRadio(js);
    // Disarmed beforehand, so Armed() below can only come from the mirrored switch.
    joystick->SetArmedStatus(false, false);
    Hold({{ARM, -1}});
    Frames(1);
    EXPECT_FLOAT_EQ(joystick->RawArm(), 1);
    EXPECT_TRUE(joystick->Armed());
}

TEST_F(StickPipelineTest, FlightModeSwitchPositionsPickTheMode) {
    ConnectCalibratedRadio();
    // The positions include the borders: -0.75 already belongs to mode 1 and 0.5 already to mode
    // 2.
    const std::vector<std::pair<float, int>> table = {{-1, 0}, {-0.75f, 1}, {0, 1}, {0.5f, 2}, {1, 2}};
    for (auto [value, mode] : table) {
        // Come from far enough away that the switch value jumps.
        Hold({{FLIGHT_MODE, value > 0 ? value - 0.5f : value + 0.5f}});
        Frames(1);
        // The detour may raise a mode event of its own, which must not count. In the last row the
        // mode is already 2 and is announced again all the same.
        events.clear();
        Hold({{FLIGHT_MODE, value}});
        Frames(1);
        EXPECT_EQ(events, Strings{"mode " + std::to_string(mode)}) << value;
        EXPECT_EQ(settings->DroneSettings().FlightMode, mode);
    }
}

// A jump in either direction restarts, so a switch with two positions acts on each flip. The flip
// made in the menu is lost and not made up for later: two restarts are expected, not three.
TEST_F(StickPipelineTest, ResetSwitchRestartsOnlyInFlightInEitherDirection) {
    ConnectCalibratedRadio();
    menuState = MenuUIState::IN_GAME_MENU_SCREEN;
    Hold({{RESET, 1}});
    Frames(1);
    EXPECT_TRUE(events.empty());
    menuState = MenuUIState::IN_GAME_SCREEN;
    Hold({{RESET, -1}});
    Frames(1);
    Hold({{RESET, 1}});
    Frames(1);
    Frames(1);  // standing still restarts nothing
    EXPECT_EQ(events, (Strings{"restart", "restart"}));
}

// Before the first calibrated frame the switches count as 0, so a switch already at 1 is a jump.
// The arm switch is handled before the flight mode.
TEST_F(StickPipelineTest, SwitchesStandingOnActInTheFirstCalibratedFrame) {
    Calibrate(RadioCalibration());
    joystick->SetArmedStatus(false, false);
    events.clear();
    // The throttle is held at its minimum for arming. At 0 it would read about 1444, as -0.1 / 0.9
    // is -0.111, and that is above the limit of 1100.
    Hold({{ARM, 1}, {FLIGHT_MODE, 1}, {THROTTLE, -0.8f}});
    Plug(Radio());
    Frames(1);
    EXPECT_EQ(events, (Strings{"armed", "mode 2"}));
}

TEST_F(StickPipelineTest, NoFocusRestsTheSticksAndASwitchMovedMeanwhileActsOnReturn) {
    ConnectCalibratedRadio();
    Hold({{ROLL, 0.9f}});
    Frames(1);
    ASSERT_NEAR(joystick->Roll(), 500, 0.01f);
    Input::System().SimulateFocus(false);
    // Changed while the window has no focus: the sticks go to rest, and neither the switch nor the
    // key raises anything until the focus is back.
    Hold({{ARM, 1}, {THROTTLE, 0.9f}});
    Key(KeyCode::P, true);
    Frames(2);
    EXPECT_EQ(joystick->Roll(), 0);
    EXPECT_EQ(joystick->Pitch(), 0);
    EXPECT_EQ(joystick->Yaw(), 0);
    EXPECT_EQ(joystick->Throttle(), 1000);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(joystick->Armed());

    // Lowered before the focus returns, since at 0.9 the throttle would be 2000 and the waiting
    // switch would be refused. The P key is still down, but it does not toggle the arm state on
    // return.
    Hold({{THROTTLE, -0.8f}});
    Input::System().SimulateFocus(true);
    Frames(1);
    EXPECT_EQ(events, Strings{"armed"});
}

TEST_F(StickPipelineTest, WithoutAUsableControllerTheTouchSticksFlyAndKeysDoNothing) {
    struct Case {
        const char* name;
        bool plug;
        bool calibrated;
    };
    // The case without a controller has to come first, because nothing unplugs the radio that the
    // second case adds.
    for (const Case& c : std::vector<Case>{{"no controller", false, true}, {"uncalibrated", true, false}}) {
        JoystickSettings js = RadioCalibration();
        js.IsCalibrated = c.calibrated;
        Calibrate(js);
        if (c.plug) Plug(Radio());
        left->Set(0.5f, 0);
        right->Set(-0.25f, 1);
        // With a calibrated controller these keys would give throttle 2000 and yaw -500 and toggle
        // the arm state. Here the touch values must come through instead.
        Key(KeyCode::W, true);
        Key(KeyCode::A, true);
        Key(KeyCode::P, true);
        Frames(2);
        EXPECT_FLOAT_EQ(joystick->Yaw(), 250) << c.name;
        EXPECT_FLOAT_EQ(joystick->Throttle(), 1500) << c.name;
        EXPECT_FLOAT_EQ(joystick->Roll(), -125) << c.name;
        EXPECT_FLOAT_EQ(joystick->Pitch(), 500) << c.name;
        EXPECT_TRUE(events.empty()) << c.name;
        // Released for a frame, so the second case presses the keys anew and does not merely keep
        // them held.
        Key(KeyCode::W, false);
        Key(KeyCode::A, false);
        Key(KeyCode::P, false);
        Frames(1);
    }
}

// Uses the plain controls fixture because the pipeline fixture verifies the settings in its setup,
// which is what must not have happened here. The data root is made first, before the settings
// manager can touch any file.
TEST_F(ControlsTest, ControllerBeforeVerificationFliesTheTouchSticks) {
    DataRoot root;
    // The stored record already says calibrated, but verification has not handed out the working copy.
    auto* settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
    InputManager* input = MakeInputManager();
    auto* joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
    settings->SetJoystickSettings(RadioCalibration());
    // At full throttle the calibration would give 2000, so a reading of 1000 shows that it is not
    // in use yet.
    Plug(Radio()).SetAxis(THROTTLE, 1);
    Frames(3);
    EXPECT_FALSE(joystick->WorkingJoystickSettings().has_value());
    EXPECT_EQ(input->ReadInput().size(), 20u);
    EXPECT_FLOAT_EQ(joystick->Throttle(), 1000);  // no touch sticks wired: the left one reads idle
    EXPECT_EQ(joystick->Roll(), 0);
}

TEST_F(StickPipelineTest, ChannelIndicesPastTheBufferReadZeroAndAreLogged) {
    LogCapture log;
    JoystickSettings js = RadioCalibration();
    // The buffer has 20 slots, so 25 lies past its end and -7 before its start. Both channels read
    // as zero, whatever the real slots hold.
    js.IndexRoll = 25;
    js.IndexArm = -7;
    ConnectCalibratedRadio(js);
    Hold({{ROLL, 0.9f}, {ARM, 1}});
    Frames(2);
    EXPECT_EQ(joystick->Roll(), 0);
    EXPECT_EQ(joystick->RawArm(), 0);
    EXPECT_TRUE(log.Contains("IndexRoll 25"));
    EXPECT_TRUE(log.Contains("IndexArm -7"));
}

TEST_F(StickPipelineTest, KeysOverrideSticksFirstNamedWinsAndFrozenChannelsIgnoreThem) {
    ConnectCalibratedRadio();
    for (KeyCode k : {KeyCode::A, KeyCode::D, KeyCode::K, KeyCode::J}) Key(k, true);
    Frames(1);
    EXPECT_EQ(joystick->Yaw(), -500);    // A and D: A
    EXPECT_EQ(joystick->Pitch(), -500);  // K
    EXPECT_EQ(joystick->Roll(), -500);   // J
    Key(KeyCode::A, false);
    Key(KeyCode::J, false);
    Key(KeyCode::L, true);
    Key(KeyCode::I, true);
    Key(KeyCode::W, true);
    Frames(1);
    EXPECT_EQ(joystick->Yaw(), 500);
    EXPECT_EQ(joystick->Pitch(), 500);  // I and K: I
    EXPECT_EQ(joystick->Roll(), 500);
    EXPECT_EQ(joystick->Throttle(), 2000);

    joystick->FreezeYaw(true);
    joystick->FreezeThrottle(true);
    // Freezing rests the channels at once, before another frame runs, and they stay at rest
    // although D and W are still down. The roll is not frozen and keeps following its key.
    EXPECT_EQ(joystick->Yaw(), 0);
    EXPECT_EQ(joystick->Throttle(), 1000);
    Frames(1);
    EXPECT_EQ(joystick->Yaw(), 0);
    EXPECT_EQ(joystick->Throttle(), 1000);
    EXPECT_EQ(joystick->Roll(), 500);
}

TEST_F(StickPipelineTest, PAndFTogetherOnlyToggleArming) {
    ConnectCalibratedRadio();
    Key(KeyCode::P, true);
    Key(KeyCode::F, true);
    Frames(1);
    // In a frame with both keys the arm key wins and the mode key is dropped. The later "mode 1"
    // confirms it: had the first press counted, this one would announce mode 2.
    EXPECT_EQ(events, Strings{"disarmed"});
    Key(KeyCode::P, false);
    Key(KeyCode::F, false);
    Frames(1);
    events.clear();
    Key(KeyCode::F, true);
    Frames(1);
    EXPECT_EQ(events, Strings{"mode 1"});
}

TEST_F(StickPipelineTest, FlightModeIsStoredAndSavedBeforeItIsAnnounced) {
    ConnectCalibratedRadio();
    settings->UnapliedDroneSettings().FlightMode = 0;
    std::vector<std::pair<int, std::string>> seen;
    // The listener reads the settings and the file at the moment of the event, so a mode stored or
    // saved only afterwards would show its old value here.
    JoystickManager::OnFlightModeChanged.Add(&seen, [&](int) {
        seen.push_back({settings->DroneSettings().FlightMode, ReadDroneFile()});
    });
    // The key steps through three modes and wraps from 2 back to 0.
    for (int expected : {1, 2, 0}) {
        Key(KeyCode::F, true);
        Frames(1);
        Key(KeyCode::F, false);
        Frames(1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().first, expected);
        // Looks for the text as the writer formats it, with one space after the colon, so a change
        // in the JSON layout would fail this check.
        EXPECT_NE(seen.back().second.find("\"FlightMode\": " + std::to_string(expected)), std::string::npos)
            << seen.back().second;
    }
    JoystickManager::OnFlightModeChanged.Remove(&seen);
    EXPECT_EQ(settings->UnapliedDroneSettings().FlightMode, 0);

    // A frozen mode ignores the switch; a forced write still goes through.
    joystick->FreezeFlightMode(true);
    joystick->UpdateFlightModeAndRaiseEvent(2, false);
    EXPECT_EQ(settings->DroneSettings().FlightMode, 0);
    joystick->UpdateFlightModeAndRaiseEvent(2, true);
    EXPECT_EQ(settings->DroneSettings().FlightMode, 2);
}

TEST_F(StickPipelineTest, OnScreenSticksShowOnlyInFlightWithoutAController) {
    GameObject* holder = left->GetGameObject()->GetTransform()->Parent()->GetGameObject();
    // The arguments are the screen being left and the screen being entered; only the second one
    // and the presence of a controller decide.
    joystick->ShowUIJoystick(MenuUIState::LOADING_SCENE_SCREEN, MenuUIState::IN_GAME_SCREEN);
    EXPECT_TRUE(holder->ActiveSelf());
    joystick->ShowUIJoystick(MenuUIState::IN_GAME_SCREEN, MenuUIState::IN_GAME_MENU_SCREEN);
    EXPECT_FALSE(holder->ActiveSelf());
    Plug(Radio());  // uncalibrated, still a controller
    Frames(1);
    joystick->ShowUIJoystick(MenuUIState::IN_GAME_MENU_SCREEN, MenuUIState::IN_GAME_SCREEN);
    EXPECT_FALSE(holder->ActiveSelf());
}

TEST_F(StickPipelineTest, UnpluggedInFlightFallsBackToTheTouchSticks) {
    ConnectCalibratedRadio();
    Hold({{ROLL, 0.9f}, {THROTTLE, 0.9f}});
    Frames(1);
    ASSERT_NEAR(joystick->Roll(), 500, 0.01f);
    right->Set(0.1f, 0);
    left->Set(0, -1);
    // Held axis values do not belong to the pad and would outlast it, so they are cleared together
    // with the unplugging.
    Input::System().ClearSimulatedAxes();
    radio->Unplug();
    Frames(2);
    EXPECT_TRUE(input->ReadInput().empty());
    // The right touch stick at 0.1 gives 0.1 * 500 = 50, which cannot be mistaken for the radio's
    // last 500 or for a resting 0.
    EXPECT_FLOAT_EQ(joystick->Roll(), 50);
    EXPECT_FLOAT_EQ(joystick->Throttle(), 1000);
}

TEST_F(StickPipelineTest, FreezeAllRestsEveryChannelAndClearingMovesNothing) {
    ConnectCalibratedRadio();
    Hold({{ROLL, 0.9f}, {PITCH, 0.9f}, {YAW, 0.9f}, {THROTTLE, 0.9f}});
    Frames(1);
    joystick->FreezeAll(true);
    EXPECT_EQ(joystick->Roll(), 0);
    EXPECT_EQ(joystick->Throttle(), 1000);
    Frames(1);
    EXPECT_EQ(joystick->Pitch(), 0);
    // The freeze covers the arm state as well, so an unforced request to disarm is ignored.
    joystick->SetArmedStatus(false, false);
    EXPECT_TRUE(joystick->Armed());
    joystick->FreezeAll(false);
    // Lifting the freeze computes nothing by itself. The channel stays at rest until the next
    // frame reads the stick, which is still held at its maximum.
    EXPECT_EQ(joystick->Yaw(), 0);
    Frames(1);
    EXPECT_NEAR(joystick->Yaw(), 500, 0.01f);
}

// Before, a range of 1e-30 (or a denormal one) gave sticks of 5e32 and infinity, far outside -500..500 and
// 1000..2000, and nothing bounded a raw axis of ±inf. Whatever the calibration and the raw value, every
// channel now stays finite and in its range.
TEST_F(StickPipelineTest, HostileCalibrationsKeepEveryChannelFiniteAndInRange) {
    // Each case gives all four sticks the same extreme range and then tries each raw value,
    // infinities and not-a-number included. Only finiteness and the limits are checked, not the
    // exact result.
    const float inf = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* name;
        ChannelMap range;  // every stick's
        int invert;
        bool radio;
    };
    // With the tiny range a raw 1 divides to 1e30 before it is limited. With the float limits,
    // rest minus minimum is 6.8e38, more than a float holds, so the travel itself becomes
    // infinite. A direction of 7 would multiply the stick sevenfold if it were used as it stands.
    const Case cases[] = {
        {"tiny", {0, 0, 1e-30f, 0}, 1, true},
        {"tiny both sides", {0, -1e-30f, 1e-30f, 0}, -1, false},
        {"zero", {0, 0, 0, 0}, 1, true},
        {"denormal", {0, -denormal, denormal, 0}, 1, false},
        {"negative", {0, 0.5f, -0.5f, 0}, 1, true},
        {"rest outside the range", {0, -1, 1, 5}, 1, true},
        {"float limits", {0, -3.4e38f, 3.4e38f, 3.4e38f}, 1, true},
        {"hand-edited direction", {0, -1, 1, 0}, 7, false},
    };
    const float raws[] = {-1, 0, 1, inf, -inf, std::nanf("")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickSettings js = RadioCalibration();
        js.IsRadioTransmitter = c.radio;
        js.Axis.clear();
        for (int channel : {PITCH, ROLL, THROTTLE, YAW}) {
            ChannelMap map = c.range;
            // The table's channel index is only a placeholder; each stick gets its own here.
            map.ChannelIndex = channel;
            js.Axis.push_back(map);
        }
        // Oversized: ranges for slots no controller has.
        for (int extra = 0; extra < 200; ++extra) js.Axis.push_back({100 + extra, -1, 1, 0});
        js.InvertPitch = js.InvertRoll = js.InvertThrottle = js.InvertYaw = c.invert;
        ConnectCalibratedRadio(js);
        for (float raw : raws) {
            SCOPED_TRACE(raw);
            Hold({{ROLL, raw}, {PITCH, raw}, {THROTTLE, raw}, {YAW, raw}});
            Frames(1);
            for (float stick : {joystick->Roll(), joystick->Pitch(), joystick->Yaw()}) {
                EXPECT_TRUE(std::isfinite(stick));
                EXPECT_GE(stick, -500.0f);
                EXPECT_LE(stick, 500.0f);
            }
            EXPECT_TRUE(std::isfinite(joystick->Throttle()));
            EXPECT_GE(joystick->Throttle(), 1000.0f);
            EXPECT_LE(joystick->Throttle(), 2000.0f);
            for (float n : {joystick->NormalizedRoll(), joystick->NormalizedPitch(),
                            joystick->NormalizedYaw(), joystick->NormalizedThrottle()}) {
                EXPECT_TRUE(std::isfinite(n));
                EXPECT_LE(std::fabs(n), 1.0f);
            }
            // Normalize is also called directly with the raw value, so its own limits are checked
            // apart from what the pipeline does afterwards.
            for (int channel : {PITCH, THROTTLE}) {
                const float n = joystick->Normalize(raw, channel);
                EXPECT_TRUE(std::isfinite(n));
                EXPECT_LE(std::fabs(n), 1.0f);
            }
        }
        // The next case plugs in a new radio, which has to be the first controller again.
        radio->Unplug();
        Frames(1);
    }
}
