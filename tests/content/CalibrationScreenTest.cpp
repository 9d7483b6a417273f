// The calibration screen as the menu scene builds it: a virtual controller calibrated through the screen, the
// screen's texts, pictures and bars following each phase, the gamepad warning and the invert choices.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MenuSceneTest.h"
#include "controls/CalibrationPilot.h"
#include "controls/InputManager.h"
#include "controls/JoystickCalibrationView.h"
#include "controls/JoystickManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualController.h"
#include "engine/io/FileSystem.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/UINavigationController.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/FakeTrackManager.h"
#include "support/StartUpHold.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelNavigationElement.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelToggleElement.h"

namespace nimbrel::testing {
namespace {

using View = JoystickCalibrationView;
using Step = JoystickManager::CalibrationStep;

using CalibrationScreenTest = MenuSceneTest;

constexpr const char* GAMEPAD_WARNING = "Joystick Calibration/Supported But Not Preferred";

// What the screen shows in each phase: the instruction term, the picture, and whether it is a switch phase.
struct PhaseLook {
    const char* Term;
    View::Illustration Picture;
    bool SwitchPhase;
};
const std::map<Step, PhaseLook>& Looks() {
    static const std::map<Step, PhaseLook> looks = {
        {Step::PAUSE, {"Joystick Calibration/Move Center", View::CENTER_GRAPHICS, false}},
        {Step::THROTTLE, {"Joystick Calibration/Move Throttle", View::THROTTLE_GRAPHICS, false}},
        {Step::YAW, {"Joystick Calibration/Move Yaw", View::YAW_GRAPHICS, false}},
        {Step::PITCH, {"Joystick Calibration/Move Pitch", View::PITCH_GRAPHICS, false}},
        {Step::ROLL, {"Joystick Calibration/Move Roll", View::ROLL_GRAPHICS, false}},
        {Step::SWEEP, {"Joystick Calibration/Move 360", View::SWEEP_GRAPHICS, false}},
        {Step::REST, {"Joystick Calibration/Move Center", View::CENTER_GRAPHICS, false}},
        {Step::RESET, {"Joystick Calibration/Move Reset", View::RADIO_SWITCHES_GRAPHICS, true}},
        {Step::ARM, {"Joystick Calibration/Move Arm", View::RADIO_SWITCHES_GRAPHICS, true}},
        {Step::FLIGHT_MODE, {"Joystick Calibration/Move Flight Mode", View::RADIO_SWITCHES_GRAPHICS, true}},
    };
    return looks;
}

TEST_F(CalibrationScreenTest, ControllerCalibratedThroughTheScreenWithEachPhaseShown) {
    for (const Script& script : CalibrationPilot::Scripts()) {
        SCOPED_TRACE(script.Name);
        GoTo(S::MAIN_MENU_SCREEN);
        Plug(script);
        const bool gamepad = script.Type == JoystickManager::RADIO_TYPE_GAMEPAD;
        // Down to the calibration entry and Return.
        auto* entry = GameObject::Find("Joystick Calibration Button")->GetComponent<NimbrelButton>();
        for (int i = 0; i < 6 && Focused() != entry; ++i) Key(KeyCode::DOWN_ARROW);
        PressFocused(entry);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
        ASSERT_EQ(menu->CurrentMenuUIState(), S::JOYSTICK_CALIBRATION_SCREEN);
        EXPECT_EQ(TakeWindow(), gamepad ? GAMEPAD_WARNING : "");
        EXPECT_EQ(view->InputView()->Alpha(), 1);
        EXPECT_EQ(view->ProcessView()->Alpha(), 0);

        PressFocused(view->StartButton());
        EXPECT_TRUE(joystick->IsCalibrationRunning());
        EXPECT_EQ(view->InputView()->Alpha(), 0);
        EXPECT_FALSE(view->InputView()->Interactable());
        EXPECT_EQ(view->ProcessView()->Alpha(), 1);
        EXPECT_TRUE(Shown(view->TypePickView()));
        EXPECT_EQ(view->HintText()->GetText(), T("Joystick Calibration/Keep Moving"));

        // The focus is on the type choice: Right for the gamepad, then Return.
        EXPECT_EQ(Focused(), view->FpvRadioTransmitterButton());
        if (gamepad) Key(KeyCode::RIGHT_ARROW);
        PressFocused(gamepad ? view->RegularJoystickButton() : view->FpvRadioTransmitterButton());
        EXPECT_EQ(joystick->RadioInputType(), script.Type);
        EXPECT_FALSE(Shown(view->TypePickView()));
        EXPECT_FALSE(view->ProcessView()->Interactable());

        // Walk the procedure; a frame after each phase begins the screen shows that phase.
        CalibrationPilot pilot;
        std::set<Step> seen;
        std::map<Step, float> fullestBar;
        Step last = Step::TYPE_PICK;
        int frameInStep = 0;
        float sweepFillAtHalf = -1;
        for (int i = 0; i < 3000 && joystick->IsCalibrationRunning(); ++i) {
            pilot.Drive(*pad, *joystick, script);
            Frames(1);
            const Step step = joystick->CurrentCalibrationStep();
            frameInStep = step == last ? frameInStep + 1 : 0;
            last = step;
            auto look = Looks().find(step);
            if (look == Looks().end()) continue;
            Image* bar = look->second.SwitchPhase ? view->SwitchProgressBar() : view->AnalogProgressBar();
            fullestBar[step] = std::max(fullestBar[step], bar->FillAmount());
            if (step == Step::SWEEP && frameInStep == 150) sweepFillAtHalf = bar->FillAmount();
            if (frameInStep != 0) continue;
            SCOPED_TRACE(look->second.Term);
            seen.insert(step);
            Text* text = look->second.SwitchPhase ? view->SwitchText() : view->AnalogText();
            EXPECT_EQ(text->GetText(), T(look->second.Term));
            EXPECT_TRUE(Shown(view->IllustrationObject(look->second.Picture)));
            EXPECT_EQ(Shown(view->SwitchView()), look->second.SwitchPhase);
            EXPECT_EQ(Shown(view->AnalogView()), !look->second.SwitchPhase);
            for (int k = 0; k < View::ILLUSTRATION_COUNT; ++k) {
                if (k != look->second.Picture) {
                    EXPECT_FALSE(Shown(view->IllustrationObject(static_cast<View::Illustration>(k)))) << k;
                }
            }
        }
        ASSERT_FALSE(joystick->IsCalibrationRunning());
        EXPECT_EQ(seen.size(), Looks().size());
        // Every phase that ran its course filled its bar (a switch found early ends before); the 5 s sweep
        // was half way at 2.5 s.
        for (const auto& [step, fill] : fullestBar) {
            if (!Looks().at(step).SwitchPhase) {
                EXPECT_GT(fill, 0.99f) << static_cast<int>(step);
            }
        }
        EXPECT_NEAR(sweepFillAtHalf, 0.5f, 0.02f);
        EXPECT_EQ(view->HintText()->GetText(), "");

        // Back on the input view, with the gamepad warning again, the status of the new calibration and the
        // bars at rest in their own colour.
        EXPECT_EQ(TakeWindow(), gamepad ? GAMEPAD_WARNING : "");
        EXPECT_EQ(Focused(), view->StartButton());
        EXPECT_TRUE(settings->JoystickSettings().IsCalibrated);
        EXPECT_EQ(view->InputView()->Alpha(), 1);
        EXPECT_EQ(view->ProcessView()->Alpha(), 0);
        Frames(10);
        for (Image* bar : {view->AnalogProgressBar(), view->SwitchProgressBar()}) {
            EXPECT_EQ(bar->FillAmount(), 0);
            EXPECT_EQ(bar->GetColor().a, view->ProgressBarRestingColor().a);
            EXPECT_EQ(bar->GetTransform()->LocalScale().x, 1);
        }
        const JoystickSettings& stored = settings->JoystickSettings();
        const std::pair<View::Channel, int> indices[] = {{View::RESET, stored.IndexReset},
                                                         {View::ARM, stored.IndexArm},
                                                         {View::THROTTLE, stored.IndexThrottle}};
        for (auto [channel, index] : indices) {
            SCOPED_TRACE(channel);
            const Color good = view->StatusIcon(View::THROTTLE)->GetColor();
            EXPECT_EQ(index == -1, view->StatusIcon(channel)->GetColor().g != good.g);
        }
        EXPECT_NE(stored.IndexThrottle, -1);
        pad.reset();
        Frames(3);
    }
}

// A channel without assignment shows the incorrect picture in the bad colour and its bar at half.
TEST_F(CalibrationScreenTest, StatusIconsAndLiveBarsFollowTheStoredCalibration) {
    GoTo(S::MAIN_MENU_SCREEN);
    Plug(CalibrationPilot::Scripts()[0]);
    JoystickSettings record = settings->JoystickSettings();
    record.IsCalibrated = true;
    record.IndexReset = -1;
    record.IndexArm = 4;
    record.IndexThrottle = 2;
    record.InvertThrottle = 1;
    record.Axis.resize(8);
    for (ChannelMap& axis : record.Axis) axis = {0, -1, 1, 0};
    for (int i = 0; i < 8; ++i) record.Axis[static_cast<size_t>(i)].ChannelIndex = i;
    settings->SetJoystickSettings(record);
    joystick->CopyJoystickSettings();
    JoystickManager::OnJoystickCalibrationUpdated.Invoke();
    pad->SetAxis(2, 0.5f);
    Frames(2);
    Image* reset = view->StatusIcon(View::RESET);
    Image* arm = view->StatusIcon(View::ARM);
    EXPECT_NE(reset->GetColor().r, arm->GetColor().r);
    EXPECT_GT(reset->GetColor().r, reset->GetColor().g);  // the bad colour is the red one
    EXPECT_GT(arm->GetColor().g, arm->GetColor().r);
    EXPECT_NE(reset->GetSprite(), arm->GetSprite());
    EXPECT_FLOAT_EQ(view->ValueBar(View::RESET)->FillAmount(), 0.5f);
    EXPECT_NEAR(view->ValueBar(View::THROTTLE)->FillAmount(), 0.75f, 0.01f);

    // Inverting throttle is stored, written and used at once: the bar flips within the frame.
    view->InvertThrottleChangedCallback(1, "Joystick Calibration/Yes");
    EXPECT_EQ(settings->JoystickSettings().InvertThrottle, -1);
    std::string file;
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetJoystickSettingsFilePath(), file));
    EXPECT_NE(file.find("\"InvertThrottle\": -1"), std::string::npos) << file;
    Frames(1);
    EXPECT_NEAR(view->ValueBar(View::THROTTLE)->FillAmount(), 0.25f, 0.01f);
    view->InvertThrottleChangedCallback(0, "Joystick Calibration/No");
    EXPECT_EQ(settings->JoystickSettings().InvertThrottle, 1);
}

// The invert choices show the stored record, are walked by the focus from the start button, and a changed
// choice is stored, written and flown at once.
TEST_F(CalibrationScreenTest, InvertChoicesFollowTheRecordAndSaveAtOnce) {
    GoTo(S::MAIN_MENU_SCREEN);
    Plug(CalibrationPilot::Scripts()[0]);
    JoystickSettings record = settings->JoystickSettings();
    record.InvertThrottle = 1;
    record.InvertYaw = -1;
    settings->SetJoystickSettings(record);
    JoystickManager::OnJoystickCalibrationUpdated.Invoke();
    // A refresh shows the record without saving it: a record changed meanwhile (a calibration under way)
    // is not written by the choices being filled.
    std::string file;
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetJoystickSettingsFilePath(), file));
    EXPECT_EQ(file.find("\"InvertYaw\": -1"), std::string::npos) << file;
    GoTo(S::JOYSTICK_CALIBRATION_SCREEN);
    TakeWindow();

    // Each choice shows its channel's stored inversion, in words.
    const std::pair<View::Channel, int JoystickSettings::*> inverts[] = {
        {View::THROTTLE, &JoystickSettings::InvertThrottle},     {View::YAW, &JoystickSettings::InvertYaw},
        {View::PITCH, &JoystickSettings::InvertPitch},           {View::ROLL, &JoystickSettings::InvertRoll},
        {View::RESET, &JoystickSettings::InvertReset},           {View::ARM, &JoystickSettings::InvertArm},
        {View::FLIGHT_MODE, &JoystickSettings::InvertFlightMode}};
    for (auto [channel, member] : inverts) {
        SCOPED_TRACE(channel);
        NimbrelToggleElement* choice = view->InvertChoice(channel);
        ASSERT_NE(choice, nullptr);
        const bool inverted = settings->JoystickSettings().*member == -1;
        EXPECT_EQ(choice->CurrentIndex(), inverted ? 1 : 0);
        std::string label;
        int index = 0;
        choice->GetCurrentValue(index, label);
        EXPECT_EQ(label, inverted ? "Joystick Calibration/Yes" : "Joystick Calibration/No");
    }
    EXPECT_EQ(view->InvertChoice(View::YAW)->CurrentIndex(), 1);

    // Up from the start button climbs the choices in screen order, from flight mode to throttle.
    EXPECT_EQ(Focused(), view->StartButton());
    const View::Channel upwards[] = {View::FLIGHT_MODE, View::ARM, View::RESET,   View::ROLL,
                                     View::PITCH,       View::YAW, View::THROTTLE};
    for (View::Channel channel : upwards) {
        Key(KeyCode::UP_ARROW);
        EXPECT_EQ(Focused(), view->InvertChoice(channel)->OptionElement()) << channel;
    }
    Key(KeyCode::UP_ARROW);
    EXPECT_EQ(Focused(), view->InvertChoice(View::THROTTLE)->OptionElement());

    // Right inverts throttle: stored, in the file and flown within the frame.
    pad->SetAxis(2, 0.5f);
    Frames(2);
    const float before = view->ValueBar(View::THROTTLE)->FillAmount();
    Input::System().SimulateKey(KeyCode::RIGHT_ARROW, true);
    Frames(1);
    Input::System().SimulateKey(KeyCode::RIGHT_ARROW, false);
    EXPECT_EQ(Focused(), view->InvertChoice(View::THROTTLE)->OptionElement());
    EXPECT_EQ(settings->JoystickSettings().InvertThrottle, -1);
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetJoystickSettingsFilePath(), file));
    EXPECT_NE(file.find("\"InvertThrottle\": -1"), std::string::npos) << file;
    Frames(1);
    EXPECT_NEAR(view->ValueBar(View::THROTTLE)->FillAmount(), 1 - before, 0.01f);
    // Back with Left, then Down to yaw and its choice to No: both saved.
    Key(KeyCode::LEFT_ARROW);
    Key(KeyCode::DOWN_ARROW);
    ASSERT_EQ(Focused(), view->InvertChoice(View::YAW)->OptionElement());
    Key(KeyCode::LEFT_ARROW);
    EXPECT_EQ(settings->JoystickSettings().InvertThrottle, 1);
    EXPECT_EQ(settings->JoystickSettings().InvertYaw, 1);
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetJoystickSettingsFilePath(), file));
    EXPECT_NE(file.find("\"InvertYaw\": 1"), std::string::npos) << file;
}

// Phases that end in consecutive frames overlap their pops; the bars still end at rest, whole and opaque.
TEST_F(CalibrationScreenTest, OverlappingProgressPopsLeaveTheBarsOpaque) {
    Image* bar = view->AnalogProgressBar();
    const Color rest = view->ProgressBarRestingColor();
    ASSERT_GT(rest.a, 0.5f);
    ASSERT_EQ(joystick->CalibrationTimerStartValue(), 0);
    for (int round = 0; round < 4; ++round) {
        // An untimed phase: full a frame later, then the pop.
        JoystickManager::OnJoystickCalibratioCenteringBegun.Invoke();
        Frames(1);
        EXPECT_EQ(bar->FillAmount(), 1);
        Frames(2);
        EXPECT_LT(bar->GetColor().a, rest.a);
        EXPECT_GT(bar->GetTransform()->LocalScale().x, 1);
        JoystickManager::OnJoystickCalibratioThrottleBegun.Invoke();
    }
    Frames(30);
    EXPECT_FALSE(view->IsProgressVisualRunning());
    EXPECT_EQ(bar->GetColor().a, rest.a);
    EXPECT_EQ(bar->GetTransform()->LocalScale().x, 1);
    EXPECT_EQ(bar->FillAmount(), 0);
}

// The live bars show the channels. Before a calibration no axis belongs to any channel, so a moved stick
// moves no bar; once calibrated (by a ready-made calibration for the radio, through this screen's procedure
// for the gamepad) each stick moves its own channel's bar.
TEST_F(CalibrationScreenTest, TheLiveBarsFollowEachStickOnceItIsCalibrated) {
    for (const Script& script : CalibrationPilot::Scripts()) {
        SCOPED_TRACE(script.Name);
        GoTo(S::MAIN_MENU_SCREEN);
        Plug(script);
        GoTo(S::JOYSTICK_CALIBRATION_SCREEN);
        TakeWindow();
        const std::pair<View::Channel, const Stick*> sticks[] = {{View::THROTTLE, &script.Throttle},
                                                                 {View::YAW, &script.Yaw},
                                                                 {View::PITCH, &script.Pitch},
                                                                 {View::ROLL, &script.Roll}};
        auto push = [&](const Stick* pushed) {
            for (auto [channel, stick] : sticks) pad->SetAxis(stick->Slot, stick == pushed ? stick->Push : 0);
            Frames(2);
        };
        const bool readyMade = settings->JoystickSettings().IsCalibrated;
        if (!readyMade) {
            for (auto [channel, stick] : sticks) {
                SCOPED_TRACE(channel);
                push(stick);
                for (auto [other, unused] : sticks)
                    EXPECT_FLOAT_EQ(view->ValueBar(other)->FillAmount(), 0.5f) << other;
            }
            PressFocused(view->StartButton());
            CalibrationPilot pilot;
            for (int i = 0; i < 3000 && joystick->IsCalibrationRunning(); ++i) {
                pilot.Drive(*pad, *joystick, script);
                Frames(1);
            }
            ASSERT_FALSE(joystick->IsCalibrationRunning());
            ASSERT_TRUE(settings->JoystickSettings().IsCalibrated);
            TakeWindow();
        }
        for (auto [channel, stick] : sticks) {
            SCOPED_TRACE(channel);
            push(nullptr);
            const float rest = view->ValueBar(channel)->FillAmount();
            push(stick);
            // All the way to one end: which end depends on the calibration's invert.
            EXPECT_GT(std::fabs(view->ValueBar(channel)->FillAmount() - 0.5f), 0.45f);
            EXPECT_GT(std::fabs(view->ValueBar(channel)->FillAmount() - rest), 0.45f);
        }
        pad.reset();
        Frames(3);
    }
}

}  // namespace
}  // namespace nimbrel::testing
