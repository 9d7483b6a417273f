/*
 * Brings the menu up for a test and gives it helpers that step frames until something has
 * happened. Set-up goes from the splash to the loaded menu and then to verified settings, fetching
 * the managers on the way. The helpers build on one another: GoTo and TakeWindow wait through
 * RunWhile, TakeWindow closes the window with Key, and Plug uses TakeWindow to clear the
 * announcement of a new controller.
 */
#pragma once
// The menu scene as the application loads it (backdrop and menus, the settings verified) on the headless
// host, with keys pressed as the pilot would and a virtual controller to plug in.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MenuStartTest.h"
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

namespace nimbrel::testing {

using S = MenuUIState;

class MenuSceneTest : public MenuStartTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartAtSplash();
        menu = MenuUIManager::Instance();
        windows = MessageWindowManager::Instance();
        SceneLoadManager* loader = SceneLoadManager::Instance();
        LoadMenuOverBackdrop();
        // Both conditions count: the scene has to be there and the loader idle before the objects
        // in it are looked up.
        RunWhile([&] { return !SceneManager::GetSceneByName(SceneNames::MENU) || loader->IsSceneLoading(); });
        settings = SettingsManager::Instance();
        ASSERT_NE(settings, nullptr);
        settings->VerifyFiles();
        RunWhile([&] { return !settings->IsVerified(); });
        view = FindObjectOfType<JoystickCalibrationView>();
        ASSERT_NE(view, nullptr);
        joystick = JoystickManager::Instance();
    }
    void TearDown() override {
        // The controller goes while the engine is still up; left to the fixture's destructor, it
        // would outlive EngineTest's tear-down.
        pad.reset();
        EngineTest::TearDown();
    }
    // Gives up after limit frames and records a failure without stopping the test. The default for
    // line is evaluated at the call, so the message names the caller's line and not this one.
    void RunWhile(const std::function<bool()>& busy, int limit = 600, int line = __builtin_LINE()) {
        for (int i = 0; i < limit && busy(); ++i) Frames(1);
        EXPECT_FALSE(busy()) << "waited from line " << line;
    }
    void GoTo(S state) {
        menu->ChangeMenuUIState(state);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
    }
    // A second call replaces the first controller. The new one is created before the old one is
    // destroyed, so both exist for a moment.
    void Plug(const Script& script) {
        pad = std::make_unique<VirtualController>(script.Controller);
        Frames(3);
        ASSERT_TRUE(InputManager::Instance()->IsAnyJoystickConnected());
        // A controller with a ready-made calibration is announced; that is not this screen's business.
        TakeWindow();
    }
    // The message term of the window open within half a second, "" for none; the window is closed.
    std::string TakeWindow() {
        for (int i = 0; i < 30 && !windows->IsMessageWindowOpened(); ++i) Frames(1);
        if (!windows->IsMessageWindowOpened()) return "";
        Transform* message = windows->DefaultMessageWindow()->GetTransform()->Find("Panel/Message");
        std::string term = message ? message->GetComponent<Text>()->GetText() : "?";
        // The window has the focus on its button; Return closes it.
        NimbrelButton* dismiss = windows->DefaultMessageWindow()->FirstNButton();
        EXPECT_EQ(Focused(), dismiss);
        Key(KeyCode::RETURN);
        RunWhile([&] { return windows->IsMessageWindowOpened(); }, 60);
        Frames(5);
        return term;
    }
    // Null when the navigation has no current element, so a comparison with an expected button
    // then fails instead of crashing.
    static NimbrelUIBase* Focused() {
        NimbrelNavigationElement* node = UINavigationController::Instance()->Current();
        return node ? node->Base.Get() : nullptr;
    }
    // Press and release are followed by a frame each, so one frame runs with the key held and
    // another with it up.
    void Key(KeyCode key) {
        Input::System().SimulateKey(key, true);
        Frames(1);
        Input::System().SimulateKey(key, false);
        Frames(1);
    }
    // Return on the focused button, then its click animation.
    void PressFocused(NimbrelUIBase* expected) {
        ASSERT_EQ(Focused(), expected);
        Key(KeyCode::RETURN);
        Frames(20);
    }
    static std::string T(const char* term) { return LocalizationManager::Translate(term); }
    static bool Shown(GameObject* go) { return go && go->ActiveInHierarchy(); }

    // Fixture members are constructed before SetUp runs, so the data copy and the fake track
    // manager already exist when the engine starts.
    DataPackageCopy data;
    FakeTrackManager tracks;
    MenuUIManager* menu = nullptr;
    MessageWindowManager* windows = nullptr;
    SettingsManager* settings = nullptr;
    JoystickCalibrationView* view = nullptr;
    JoystickManager* joystick = nullptr;
    std::unique_ptr<VirtualController> pad;
};

}  // namespace nimbrel::testing
