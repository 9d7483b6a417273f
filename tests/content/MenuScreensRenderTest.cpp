// A picture of every menu screen as the application builds it, in English and in German (the longest words),
// drawn with Mesa's software GL. Someone looks at them for clipped or overlapping text.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ContentNames.h"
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
#include "engine/localization/TableLocalization.h"
#include "engine/platform/Localization.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/MainMenuButtonListener.h"
#include "support/DataPackageCopy.h"
#include "support/FakeTrackManager.h"
#include "support/PixelCount.h"
#include "support/StartUpHold.h"
#include "support/TestPromoList.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelOptionElement.h"
#include "widgets/NimbrelSliderElement.h"
#include "widgets/NimbrelToggleButton.h"
#include "widgets/NimbrelToggleElement.h"
#include "widgets/NimbrelToggleLayoutGroup.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;
constexpr int WIDTH = 1200;
constexpr int HEIGHT = 540;
constexpr float FRAME = 1.0f / 60.0f;

class MenuScreensRender : public SizedRenderTest<WIDTH, HEIGHT> {
protected:
    void SetUp() override {
        Input::SetPhysicalControllersIgnored(true);
        SizedRenderTest::SetUp();
        if (HasFatalFailure()) return;
        Localization::SetBackend(nullptr);
        ASSERT_TRUE(InstallLocalizationTables());
        RegisterContent({.Promo = ServeTestPromoList()});
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        engine().Step(FRAME);
        HoldStartUp();
        menu = MenuUIManager::Instance();
        loader = SceneLoadManager::Instance();
        loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                          [&] { loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
        for (int i = 0; i < 300 && !Ready(); ++i) engine().Step(FRAME);
        ASSERT_TRUE(Ready());
    }
    void TearDown() override {
        SizedRenderTest::TearDown();
        Localization::SetBackend(nullptr);
    }
    static bool Ready() {
        auto* tracks = FindObjectOfType<ChooseTrackButtonListener>();
        return tracks && !tracks->IsBuildingPool() && tracks->TrackButtons()[0];
    }
    // Requests the state, lets its fades and the backdrop's settle, and keeps the picture.
    void Show(S state, const std::string& language) {
        menu->ChangeMenuUIState(state);
        Settle();
        Keep(std::string(MenuUIStateName(state)) + "_" + language);
    }
    void Settle() {
        for (int i = 0; i < 300 && menu->IsTransitionInProgress(); ++i) engine().Step(FRAME);
        for (int i = 0; i < 32; ++i) engine().Step(FRAME);
    }
    void Keep(const std::string& name) {
        engine().Step(FRAME);
        std::shared_ptr<Texture2D> image = renderer().Capture();
        ASSERT_NE(image, nullptr);
        image->WritePng(std::string(NIMBREL_TEST_ARTIFACTS) + "/render/MenuScreens_" + name + ".png");
    }

    DataPackageCopy data;
    FakeTrackManager tracks;
    MenuUIManager* menu = nullptr;
    SceneLoadManager* loader = nullptr;
};

TEST_F(MenuScreensRender, EveryScreenInTwoLanguages) {
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
        Show(S::MAIN_MENU_SCREEN, language);
        // The controller notice of the Fly button over it.
        FindObjectOfType<MainMenuButtonListener>()->OnClickFly(nullptr);
        MessageWindowManager* windows = MessageWindowManager::Instance();
        for (int i = 0; i < 60 && !windows->IsMessageWindowOpened(); ++i) engine().Step(FRAME);
        ASSERT_TRUE(windows->IsMessageWindowOpened());
        Settle();
        Keep("CHOOSE_SCENE_SCREEN_warning_" + std::string(language));
        windows->DefaultMessageWindow()->FirstNButton()->Click();
        for (int i = 0; i < 60 && windows->IsMessageWindowOpened(); ++i) engine().Step(FRAME);
        Settle();
        Keep("CHOOSE_SCENE_SCREEN_" + std::string(language));
        // The first tile hovered, as the keyboard focus leaves it.
        FindObjectOfType<ChooseMapButtonController>()->MapButtonData()[0].first->HoverBegin();
        Settle();
        Keep("CHOOSE_SCENE_SCREEN_hovered_" + std::string(language));
        FindObjectOfType<ChooseMapButtonController>()->MapButtonData()[0].first->HoverEnd();

        const Map& stadium = *loader->Maps().Find(SceneNames::STADIUM);
        tracks.Chosen = stadium;
        ChooseMapButtonListener::OnMapChosen.Invoke(stadium);
        menu->ChangeMenuUIState(S::CHOOSE_TRACK_SCREEN);
        Settle();
        auto* list = FindObjectOfType<ChooseTrackButtonListener>();
        list->TrackButtons()[1]->HoverBegin();
        Settle();
        Keep("CHOOSE_TRACK_SCREEN_" + std::string(language));
        list->TrackButtons()[1]->HoverEnd();

        // The track is held back, so the loading screen stays.
        Show(S::LOADING_SCENE_SCREEN, language);
        tracks.FinishTrack();
        Settle();
        Show(S::IN_GAME_MENU_SCREEN, language);
        menu->ChangeMenuUIState(S::UNLOADING_SCENE_SCREEN);
        for (int i = 0; i < 600 && menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN; ++i)
            engine().Step(FRAME);
        Settle();
    }
}

// The logo's drone on the main menu: drawn, and through a whole back-and-forth of its motion clear of the
// title, every button, the banner and the version label.
TEST_F(MenuScreensRender, TheLogoDroneHoversClearOfTheMainMenu) {
    ASSERT_TRUE(Localization::SetLanguageFromTerm("English"));
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Settle();
    Transform* screen = GameObject::Find("MAIN_MENU_SCREEN")->GetTransform();
    auto rectOf = [&](const char* name) {
        Transform* t = screen->Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->GetGameObject()->GetTransformAs<RectTransform>()->WorldRect() : Rect{};
    };
    auto* drone = screen->Find("Logo/Logo Drone")->GetGameObject()->GetTransformAs<RectTransform>();
    Rect travel = drone->WorldRect();
    float lowest = travel.y, highest = travel.y;
    for (int i = 0; i < 250; ++i) {
        engine().Step(FRAME);
        const Rect at = drone->WorldRect();
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        travel = Rect::MinMax(std::min(travel.XMin(), at.XMin()), std::min(travel.YMin(), at.YMin()),
                              std::max(travel.XMax(), at.XMax()), std::max(travel.YMax(), at.YMax()));
    }
    EXPECT_GT(highest - lowest, 30) << "it hovers up and down";
    EXPECT_EQ(Rect::Intersect(travel, Rect{0, 0, WIDTH, HEIGHT}).Size(), travel.Size()) << "on the screen";
    for (const char* other : {"Title", "Quick Fly Button", "Fly Button", "Training Button", "Settings Button",
                              "Joystick Calibration Button", "Exit Button", "Ads Promo", "Version"})
        EXPECT_FALSE(travel.Overlaps(rectOf(other))) << other;

    engine().Step(FRAME);
    std::shared_ptr<Texture2D> image = renderer().Capture();
    ASSERT_NE(image, nullptr);
    EXPECT_GT(CountPixels(*image, {WIDTH, HEIGHT}, drone->WorldRect(), IsOutline), 300)
        << "the drone is drawn";
}

// The backdrop's particles drift behind the main menu: where the menu draws nothing of its own, right of the
// buttons and above the banner, the picture changes from one second to the next, faintly.
TEST_F(MenuScreensRender, ParticlesDriftBehindTheMainMenu) {
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Settle();
    engine().Step(FRAME);
    std::shared_ptr<Texture2D> before = renderer().Capture();
    for (int i = 0; i < 60; ++i) engine().Step(FRAME);
    std::shared_ptr<Texture2D> after = renderer().Capture();
    ASSERT_TRUE(before && after);
    const Rect empty{800, 330, 380, 190};
    EXPECT_GT(CountChangedPixels(*before, *after, {WIDTH, HEIGHT}, empty, 6), 30);
    EXPECT_LT(CountChangedPixels(*before, *after, {WIDTH, HEIGHT}, empty, 60), 10)
        << "faint, behind the menu";
}

// More track files than the list has buttons: the list is cut at its viewport's edge, not drawn over the
// screen.
TEST_F(MenuScreensRender, LongTrackListStaysInsideItsViewport) {
    const Map& quarry = *loader->Maps().Find(SceneNames::QUARRY);
    const std::string folder = NimbrelPaths::GetRaceGatesFolderForMap(SceneNames::QUARRY);
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(FileSystem::WriteAllText(folder + "Extra " + std::to_string(i) + ".json", "{}"));
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Settle();
    menu->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    Settle();
    ChooseMapButtonListener::OnMapChosen.Invoke(quarry);
    menu->ChangeMenuUIState(S::CHOOSE_TRACK_SCREEN);
    Settle();
    Keep("CHOOSE_TRACK_SCREEN_twenty");
    // Walked down by keys past the viewport: the list moved just enough to show the focused button whole.
    for (int i = 0; i < 9; ++i) {
        Input::System().SimulateKey(KeyCode::DOWN_ARROW, true);
        engine().Step(FRAME);
        Input::System().SimulateKey(KeyCode::DOWN_ARROW, false);
        engine().Step(FRAME);
    }
    Settle();
    Keep("CHOOSE_TRACK_SCREEN_twenty_keyboard");
}

// Every page of the settings screen, with a row hovered and an edit pending so the highlight, the marker
// and the command buttons show too.
TEST_F(MenuScreensRender, SettingsScreenEveryTabInTwoLanguages) {
    SettingsManager* settings = SettingsManager::Instance();
    settings->VerifyFiles();
    for (int i = 0; i < 30 && !settings->IsVerified(); ++i) engine().Step(FRAME);
    ASSERT_TRUE(settings->IsVerified());
    const char* tabs[] = {"General", "Drone", "Video", "Rates"};
    const char* hovered[] = {"Drone Motors", "Camera Angle", "Shadow Quality", "Roll Super Rate"};
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetLanguageFromTerm(language));
        menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
        Settle();
        menu->ChangeMenuUIState(S::SETTING_MENU_SCREEN);
        Settle();
        auto* strip = FindObjectOfType<NimbrelToggleLayoutGroup>();
        for (int t = 0; t < 4; ++t) {
            strip->ToggleButtons()[static_cast<size_t>(t)]->Click();
            Settle();
            GameObject* row = GameObject::Find(hovered[t]);
            ASSERT_NE(row, nullptr) << hovered[t];
            row->GetComponent<NimbrelOptionElement>()->HoverBegin();
            if (t == 3) row->GetComponent<NimbrelSliderElement>()->SimulateRightClick();
            Settle();
            Keep(std::string("SETTING_MENU_SCREEN_") + tabs[t] + "_" + language);
            row->GetComponent<NimbrelOptionElement>()->HoverEnd();
        }
        strip->ToggleButtons()[0]->Click();
    }
}

// The calibration screen's input view, the type choice and two phases as the procedure's events set them up
// (the bars at the moment they are full).
TEST_F(MenuScreensRender, CalibrationScreen) {
    ASSERT_TRUE(Localization::SetLanguageFromTerm("English"));
    // A controller to calibrate; the start button does not open the procedure without one.
    VirtualController pad(CalibrationPilot::Scripts()[0].Controller);
    SettingsManager* settings = SettingsManager::Instance();
    settings->VerifyFiles();
    for (int i = 0; i < 30 && !settings->IsVerified(); ++i) engine().Step(FRAME);
    ASSERT_TRUE(settings->IsVerified());
    // The window is the event pump: the plug-in reaches the input only through it.
    for (int i = 0; i < 5; ++i) {
        window().PollEvents(engine());
        engine().Step(FRAME);
    }
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Settle();
    MessageWindowManager* windows = MessageWindowManager::Instance();
    if (windows->IsMessageWindowOpened()) windows->DefaultMessageWindow()->FirstNButton()->Click();
    Settle();
    ASSERT_FALSE(windows->IsMessageWindowOpened());
    ASSERT_TRUE(pad.IsAttached());
    ASSERT_TRUE(InputManager::Instance()->IsAnyJoystickConnected());
    Show(S::JOYSTICK_CALIBRATION_SCREEN, "English");
    auto* view = FindObjectOfType<JoystickCalibrationView>();
    ASSERT_NE(view, nullptr);
    // The longer German labels, with one invert choice focused and switched.
    ASSERT_TRUE(Localization::SetLanguageFromTerm("German"));
    NimbrelToggleElement* yaw = view->InvertChoice(JoystickCalibrationView::YAW);
    yaw->OptionElement()->HoverBegin();
    yaw->SimulateRightClick();
    Settle();
    Keep("JOYSTICK_CALIBRATION_SCREEN_invert_German");
    yaw->SimulateLeftClick();
    yaw->OptionElement()->HoverEnd();
    ASSERT_TRUE(Localization::SetLanguageFromTerm("English"));
    view->OnBeginCalibrationCallback(nullptr);
    Settle();
    Keep("JOYSTICK_CALIBRATION_SCREEN_type");
    view->FpvRadioTransmitterClickedCallback(nullptr);
    // The running procedure enters its first phase; the pictures below are of other phases.
    Settle();
    JoystickManager::OnJoystickCalibratioThrottleBegun.Invoke();
    Keep("JOYSTICK_CALIBRATION_SCREEN_throttle");
    JoystickManager::OnJoystickCalibratioThrottleDone.Invoke();
    Settle();
    JoystickManager::OnJoystickCalibrationArmBegun.Invoke();
    Keep("JOYSTICK_CALIBRATION_SCREEN_arm");
}

// The settings screen driven by keys alone: a row of the video page's second column focused, then, with an
// edit pending, Apply reached from the page's last row.
TEST_F(MenuScreensRender, SettingsScreenFocusedByKeyboard) {
    SettingsManager* settings = SettingsManager::Instance();
    settings->VerifyFiles();
    for (int i = 0; i < 30 && !settings->IsVerified(); ++i) engine().Step(FRAME);
    ASSERT_TRUE(settings->IsVerified());
    ASSERT_TRUE(Localization::SetLanguageFromTerm("English"));
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Settle();
    menu->ChangeMenuUIState(S::SETTING_MENU_SCREEN);
    Settle();
    auto key = [&](KeyCode code, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Input::System().SimulateKey(code, true);
            engine().Step(FRAME);
            Input::System().SimulateKey(code, false);
            engine().Step(FRAME);
        }
    };
    key(KeyCode::RIGHT_ARROW, 2);
    key(KeyCode::DOWN_ARROW, 7);
    key(KeyCode::RIGHT_ARROW);
    Settle();
    Keep("SETTING_MENU_SCREEN_keyboard_row");
    key(KeyCode::DOWN_ARROW, 4);
    Settle();
    Keep("SETTING_MENU_SCREEN_keyboard_apply");
}

// Six map tiles, more than the row shows: the keyboard walked to the last one, the row scrolled with it.
TEST_F(MenuScreensRender, LongMapRowScrolledToItsEnd) {
    ASSERT_TRUE(Localization::SetLanguageFromTerm("English"));
    auto* controller = FindObjectOfType<ChooseMapButtonController>();
    std::vector<Map> maps;
    for (const auto& [tile, map] : controller->MapButtonData()) maps.push_back(map);
    for (const Map& map : maps) controller->InstantiateMapRectangle(map);
    controller->InstantiateMapRectangleNavigationElements();
    menu->ChangeMenuUIState(S::MAIN_MENU_SCREEN);
    Settle();
    menu->ChangeMenuUIState(S::CHOOSE_SCENE_SCREEN);
    Settle();
    Keep("CHOOSE_SCENE_SCREEN_six_start");
    for (size_t i = 1; i < controller->MapButtonData().size(); ++i) {
        Input::System().SimulateKey(KeyCode::RIGHT_ARROW, true);
        engine().Step(FRAME);
        Input::System().SimulateKey(KeyCode::RIGHT_ARROW, false);
        engine().Step(FRAME);
    }
    Settle();
    Keep("CHOOSE_SCENE_SCREEN_six_end");
}

}  // namespace
}  // namespace nimbrel::testing
