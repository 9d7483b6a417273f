// The menu screens as the application builds them: the main menu's controller checks, the map tiles and the
// pause menu, driven through their buttons on the headless host.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "content/MenuStartTest.h"
#include "controls/InputManager.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/core/Format.h"
#include "engine/core/Threads.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualController.h"
#include "engine/io/FileSystem.h"
#include "engine/math/BezierPath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "race/RaceFiles.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackGhostController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "screens/ChooseMapButtonController.h"
#include "screens/ChooseMapButtonListener.h"
#include "screens/ChooseTrackButtonListener.h"
#include "screens/LoadingSceneMenuController.h"
#include "screens/MainMenuButtonListener.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/StartUpHold.h"
#include "widgets/MessageWindow.h"
#include "widgets/MessageWindowManager.h"
#include "widgets/NimbrelButton.h"
#include "widgets/NimbrelMapRectangle.h"
#include "widgets/NimbrelNavigationElement.h"

namespace nimbrel::testing {
namespace {

using S = MenuUIState;

// Starts the application at its splash screen, loads the menu and then plays a user's way through
// it: a button is clicked, frames run until the screen has settled, and state, windows and files
// are compared. SetUp hangs listeners on the static menu events before the menu loads, and they
// log map choices into one list the tests read. The helpers wait by running frames, so a test has
// to let a transition, window or flight finish before its next step. LinePilot flies the drone
// along the racing line for the ghost test. TearDown takes the listeners off again, since the
// events outlive the fixture.
class MenuScreensFlowTest : public MenuStartTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartAtSplash();
        menu = MenuUIManager::Instance();
        loader = SceneLoadManager::Instance();
        windows = MessageWindowManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests use menu without
        // checking it again.
        ASSERT_NE(menu, nullptr);
        // Subscribed before the menu loads, because the tiles are announced during that load; a
        // later listener would leave the frame at -1 and the wait below would run out.
        ChooseMapButtonController::OnMapRectanglesCreated.Add(
            this, [this] { tilesAnnouncedAt = Time::FrameCount(); });
        // The screen is logged with the map because the moment matters:
        // "Quarry@CHOOSE_SCENE_SCREEN" shows that the choice was announced before the track screen
        // replaced the map screen.
        ChooseMapButtonListener::OnMapChosen.Add(this, [this](const Map& map) {
            chosen.push_back(map.BuildSceneName + "@" + MenuUIStateName(menu->CurrentMenuUIState()));
        });
        ChooseMapButtonListener::OnTrainingMapChosen.Add(this, [this] { chosen.push_back("training"); });
        LoadMenuOverBackdrop();
        // First the menu scene has to exist and the loader be idle. Only then does the next wait
        // look at objects inside that scene.
        RunWhile([&] { return !SceneManager::GetSceneByName(SceneNames::MENU) || loader->IsSceneLoading(); });
        // The test on tilesAnnouncedAt comes first, so the track list is not looked up until the
        // tiles have been announced. Waiting for its button pool as well lets tests index
        // TrackButtons() straight away.
        RunWhile([&] {
            return tilesAnnouncedAt < 0 || FindObjectOfType<ChooseTrackButtonListener>()->IsBuildingPool();
        });
        settings = SettingsManager::Instance();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        // The listeners capture this fixture, which is destroyed after the test, while the events
        // are static and would go on calling them in the next one.
        ChooseMapButtonController::OnMapRectanglesCreated.Remove(this);
        ChooseMapButtonListener::OnMapChosen.Remove(this);
        ChooseMapButtonListener::OnTrainingMapChosen.Remove(this);
        ChooseMapButtonListener::OnMapChosen.Remove(this, 1);
        ChooseMapButtonListener::OnTrainingMapChosen.Remove(this, 1);
        ChooseTrackButtonListener::OnTrackSelected.Remove(this);
        // The virtual controller is unplugged while the engine still runs, ahead of the base
        // class's teardown.
        controller.reset();
        EngineTest::TearDown();
        // Render settings are global, so they are put back to keep one test's map from colouring
        // the next.
        RenderSettings::Reset();
    }
    // Runs up to limit frames, 600 being ten seconds at 60 per second, and stops as soon as busy
    // turns false. If it is already false no frame runs at all. busy is asked once more for the
    // check, so it must bear repeated calls. Running out is a non-fatal failure: the caller
    // carries on in whatever state was reached.
    void RunWhile(const std::function<bool()>& busy, int limit = 600) {
        for (int i = 0; i < limit && busy(); ++i) Frames(1);
        EXPECT_FALSE(busy());
    }
    // Asks the menu manager for the screen directly, without a button, so none of the checks
    // behind the buttons take part.
    void GoTo(S state) {
        menu->ChangeMenuUIState(state);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
    }
    // Returns null both when no object has the name and when the object has no NimbrelButton.
    // Press reports that as a failure.
    static NimbrelButton* Button(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<NimbrelButton>() : nullptr;
    }
    // Clicks the widget and waits out its click animation and any screen change it asked for.
    void Press(NimbrelUIBase* widget) {
        // This ends Press alone, not the calling test, so callers that need the pointer afterwards
        // assert on it themselves.
        ASSERT_NE(widget, nullptr);
        widget->Click();
        // The fixed 20 frames come before the wait because a screen change may begin only after
        // the click animation. Waiting on the transition at once could find none and return too
        // early.
        Frames(20);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
    }
    // The message term of the open window, or "" when none opened within half a second.
    std::string OpenWindowMessage() {
        // A window may open some frames after the click that caused it, hence the wait. An
        // expected "" therefore costs the full 30 frames.
        for (int i = 0; i < 30 && !windows->IsMessageWindowOpened(); ++i) Frames(1);
        if (!windows->IsMessageWindowOpened()) return "";
        Transform* message = windows->DefaultMessageWindow()->GetTransform()->Find("Panel/Message");
        // "?" stands for an open window without a message text, so it is not mistaken for "",
        // which means no window.
        return message ? message->GetComponent<Text>()->GetText() : "?";
    }
    void CloseWindowIfOpen() {
        // Goes through OpenWindowMessage for its wait, so a window that opens a few frames late is
        // closed too. Used where the warning is not what the test is about.
        if (!OpenWindowMessage().empty()) CloseWindow();
    }
    void CloseWindow() {
        // Expects a window to be open. It then waits up to 60 frames for the closing, so the next
        // press meets the screen and not the window.
        windows->DefaultMessageWindow()->FirstNButton()->Click();
        RunWhile([&] { return windows->IsMessageWindowOpened(); }, 60);
    }
    static Text* InfoValue(const char* row) {
        // Nothing is checked for null on the way, so row must name an existing object with a
        // "Value" child that carries a Text.
        return GameObject::Find(row)->GetTransform()->Find("Value")->GetComponent<Text>();
    }
    // In flight, or (for a training) on the lesson panel over the flight.
    void RunUntilFlying() {
        // Both conditions are needed: the state can already name the flight screen while the
        // transition to it is still running.
        RunWhile([&] {
            const S state = menu->CurrentMenuUIState();
            return (state != S::IN_GAME_SCREEN && state != S::TRAINING_IN_GAME_MENU_SCREEN) ||
                   menu->IsTransitionInProgress();
        });
    }
    void PressEscape() {
        // Held for exactly one frame and then released, so that frame sees the key go down and a
        // later call can press it anew.
        Input::System().SimulateKey(KeyCode::ESCAPE, true);
        Frames(1);
        Input::System().SimulateKey(KeyCode::ESCAPE, false);
        RunWhile([&] { return menu->IsTransitionInProgress(); });
    }
    // Collected anew on each call, in the controller's order, which the map screen test pins down:
    // 0 is the stadium, 1 the quarry and 2 the warehouse. The pointers are not owned.
    std::vector<NimbrelMapRectangle*> Tiles() {
        std::vector<NimbrelMapRectangle*> tiles;
        for (const auto& [tile, map] : FindObjectOfType<ChooseMapButtonController>()->MapButtonData())
            tiles.push_back(tile.Get());
        return tiles;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans the track and
    // highscore files the tests write.
    DataPackageCopy data;
    MenuUIManager* menu = nullptr;
    SceneLoadManager* loader = nullptr;
    MessageWindowManager* windows = nullptr;
    SettingsManager* settings = nullptr;
    // Null means that no virtual controller is plugged in. Creating the object connects it and
    // resetting the pointer disconnects it.
    std::unique_ptr<VirtualController> controller;
    // What the map and training listeners heard, in order. Tests clear it before a step whose
    // announcements they compare.
    std::vector<std::string> chosen;
    // Frame in which the tiles were announced, or -1 before that. SetUp waits for it to leave -1.
    long long tilesAnnouncedAt = -1;
};

// The rows pin three rules. Without a controller, Fly and Training go ahead with a warning. With
// an uncalibrated one they stay on the main menu. Quick fly goes ahead in both cases, also with a
// warning.
TEST_F(MenuScreensFlowTest, ControllerCheckDecidesWhatTheMainMenuButtonsDo) {
    struct Case {
        const char* name;
        bool connected;
        bool calibrated;
        const char* button;
        S expectedState;
        const char* expectedWindow;  // the message term, "" for none
        // Set for rows that end in a training flight. Together with quickFlightStarts it decides
        // whether the row has a flight to wait for and to unload again.
        bool trainingStarts;
        bool quickFlightStarts = false;
    };
    const char* noController = "User Display Notification/No Controller";
    const char* notCalibrated = "User Display Notification/Joystick Not Calibrated";
    // Rows run in this order on one fixture. The first four have no controller, the fifth plugs
    // one in and the rest keep it, so reordering rows changes how often it is plugged and
    // unplugged.
    const Case cases[] = {
        {"none, fly", false, false, "Fly Button", S::CHOOSE_SCENE_SCREEN, noController, false},
        {"none, training", false, false, "Training Button", S::LOADING_SCENE_SCREEN, noController, true},
        {"none, calibration", false, false, "Joystick Calibration Button", S::MAIN_MENU_SCREEN,
         "User Display Notification/Calibration Disabled", false},
        {"none, quick fly", false, false, "Quick Fly Button", S::LOADING_SCENE_SCREEN, noController, false,
         true},
        {"uncalibrated, fly", true, false, "Fly Button", S::MAIN_MENU_SCREEN, notCalibrated, false},
        {"uncalibrated, training", true, false, "Training Button", S::MAIN_MENU_SCREEN, notCalibrated, false},
        {"uncalibrated, calibration", true, false, "Joystick Calibration Button",
         S::JOYSTICK_CALIBRATION_SCREEN, "", false},
        {"uncalibrated, quick fly", true, false, "Quick Fly Button", S::LOADING_SCENE_SCREEN, notCalibrated,
         false, true},
        {"calibrated, fly", true, true, "Fly Button", S::CHOOSE_SCENE_SCREEN, "", false},
        {"calibrated, training", true, true, "Training Button", S::LOADING_SCENE_SCREEN, "", true},
    };
    // Counted over all rows. Each row compares the difference from its own start, so earlier quick
    // flights do not matter.
    int quickFlights = 0;
    MainMenuButtonListener::OnQuickFlyClicked.Add(this, [&] { ++quickFlights; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected && !controller)
            controller = std::make_unique<VirtualController>(VirtualController::Description{
                .Name = "Test Radio Joystick", .VendorId = 0x1209, .AxisCount = 8});
        if (!c.connected) controller.reset();
        // A few frames let the input manager notice the controller coming or going before the
        // assert below relies on it.
        Frames(3);
        ASSERT_EQ(InputManager::Instance()->IsAnyJoystickConnected(), c.connected);
        // The flag is written straight into the settings, so a row can claim a calibrated
        // controller without running the calibration.
        settings->JoystickSettings().IsCalibrated = c.calibrated;
        // Also leads back from the screen the previous row ended on, such as the map or
        // calibration screen.
        GoTo(S::MAIN_MENU_SCREEN);
        chosen.clear();
        const int quickBefore = quickFlights;

        Press(Button(c.button));
        // Checked before waiting for the flight: rows that fly must still be on the loading screen
        // here, and once the flight begins that state is gone.
        EXPECT_EQ(menu->CurrentMenuUIState(), c.expectedState);
        // Windows wait while the loading screen shows.
        const bool flies = c.trainingStarts || c.quickFlightStarts;
        if (flies) RunUntilFlying();
        EXPECT_EQ(OpenWindowMessage(), c.expectedWindow);
        if (windows->IsMessageWindowOpened()) CloseWindow();
        // Both kinds of flight announce the stadium from the main menu, and a training adds
        // "training" after it. Rows that do not fly announce nothing, even when Fly opens the map
        // screen, as no tile was pressed.
        EXPECT_EQ(chosen, c.trainingStarts
                              ? (std::vector<std::string>{"Stadium@MAIN_MENU_SCREEN", "training"})
                          : c.quickFlightStarts ? (std::vector<std::string>{"Stadium@MAIN_MENU_SCREEN"})
                                                : std::vector<std::string>{});
        EXPECT_EQ(quickFlights - quickBefore, std::string(c.button) == "Quick Fly Button" ? 1 : 0);
        if (flies) {
            // GoTo only waits out the change to the unloading screen. The menu then returns to the
            // main menu by itself, and the next row must not start before it has.
            GoTo(S::UNLOADING_SCENE_SCREEN);
            RunWhile([&] {
                return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || menu->IsTransitionInProgress();
            });
        }
    }
    MainMenuButtonListener::OnQuickFlyClicked.Remove(this);
}

TEST_F(MenuScreensFlowTest, MapScreenHasOneLinkedTilePerVisibleMapAndATileChoosesItsMap) {
    // Built one per frame during the load: announced in the frame of the last of the three.
    std::vector<NimbrelMapRectangle*> tiles = Tiles();
    // Fatal, because the checks below index the tiles up to 2.
    ASSERT_EQ(tiles.size(), loader->Maps().Data.size());
    EXPECT_GT(tilesAnnouncedAt, 0);
    std::vector<std::string> captions;
    for (NimbrelMapRectangle* tile : tiles) captions.push_back(tile->Text()->GetText());
    EXPECT_EQ(captions,
              (std::vector<std::string>{SceneNames::STADIUM, SceneNames::QUARRY, SceneNames::WAREHOUSE}));
    auto node = [](NimbrelMapRectangle* t) { return t->GetComponent<NimbrelNavigationElement>(); };
    // The row does not wrap: the outer tiles have no neighbour on their outer side, and every
    // inner link is checked from both ends.
    EXPECT_EQ(node(tiles[0])->Left.Get(), nullptr);
    EXPECT_EQ(node(tiles[0])->Right.Get(), node(tiles[1]));
    EXPECT_EQ(node(tiles[1])->Left.Get(), node(tiles[0]));
    EXPECT_EQ(node(tiles[1])->Right.Get(), node(tiles[2]));
    EXPECT_EQ(node(tiles[2])->Left.Get(), node(tiles[1]));
    EXPECT_EQ(node(tiles[2])->Right.Get(), nullptr);
    EXPECT_NE(tiles[1]->ScenePreviewImage()->GetSprite(), nullptr) << "the map's own picture";

    GoTo(S::MAIN_MENU_SCREEN);
    Press(Button("Fly Button"));
    EXPECT_EQ(OpenWindowMessage(), "User Display Notification/No Controller");
    CloseWindow();
    ASSERT_EQ(menu->CurrentMenuUIState(), S::CHOOSE_SCENE_SCREEN);
    Press(tiles[1]);
    // Announced while still on the map screen, so the track list and the loading picture are ready first.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Quarry@CHOOSE_SCENE_SCREEN"}));
    EXPECT_EQ(menu->CurrentMenuUIState(), S::CHOOSE_TRACK_SCREEN);
    // The picture belongs to the loading screen, yet it must already be the quarry's while the
    // track screen shows, before any loading starts.
    Image* loadingPicture = GameObject::Find("Map Picture")->GetComponent<Image>();
    EXPECT_EQ(loadingPicture->GetSprite(), loader->Maps().Find(SceneNames::QUARRY)->MapSprite);
}

TEST_F(MenuScreensFlowTest, FromTheMainMenuThroughMapAndTrackToAFlightAndBack) {
    const std::string loopPath =
        NimbrelPaths::GetTrackDataPerMapAndTrack(SceneNames::STADIUM, "Stadium Loop");
    ASSERT_TRUE(
        FileSystem::CreateDirectories(NimbrelPaths::GetHighscoreDirectoryForMap(SceneNames::STADIUM)));
    // Stored under the name "Stadium Loop", so the hover check below expects 41.5 as "41.50" for
    // that track and "n/a" for the others.
    ASSERT_TRUE(FileSystem::WriteAllText(
        NimbrelPaths::GetHighscoreFileForMapAndTrack(SceneNames::STADIUM, "Stadium Loop"),
        R"({"TrackTimes": [41.5, 45.25]})"));
    std::string loopText;
    ASSERT_TRUE(FileSystem::ReadAllText(loopPath, loopText));
    // The same text under another file name tests two things. Compared by character code, "b"
    // would sort after "S", so coming first proves that case is ignored. Its best time must read
    // "n/a", so times go with the track's name and not with its content.
    ASSERT_TRUE(FileSystem::WriteAllText(
        NimbrelPaths::GetRaceGatesFolderForMap(SceneNames::STADIUM) + "beginner Loop.json", loopText));
    GoTo(S::MAIN_MENU_SCREEN);
    Press(Button("Fly Button"));
    EXPECT_EQ(OpenWindowMessage(), "User Display Notification/No Controller");
    CloseWindow();
    ASSERT_EQ(menu->CurrentMenuUIState(), S::CHOOSE_SCENE_SCREEN);
    Press(Tiles()[0]);
    ASSERT_EQ(menu->CurrentMenuUIState(), S::CHOOSE_TRACK_SCREEN);

    // Every track of the map, listed case aside (the pilot's copy named in lower case comes first), each
    // hover showing its length and best time.
    auto* trackList = FindObjectOfType<ChooseTrackButtonListener>();
    const std::string folder = NimbrelPaths::GetRaceGatesFolderForMap(SceneNames::STADIUM);
    const std::vector<std::string> authored = {folder + "beginner Loop.json",
                                               folder + "Stadium Free Flight.json",
                                               folder + "Stadium Loop.json", folder + "Stadium Sprint.json"};
    EXPECT_EQ(trackList->TracksForPickedMap(), authored);
    NimbrelButton* loopButton = nullptr;
    // Button i has to stand for file i. The expected length is read from the file itself, so a
    // list out of step with its buttons would show here.
    for (size_t i = 0; i < authored.size(); ++i) {
        NimbrelButton* button = trackList->TrackButtons()[i].Get();
        ASSERT_TRUE(button->GetGameObject()->ActiveInHierarchy());
        TrackData track;
        ASSERT_EQ(RaceFiles::ReadTrack(authored[i], track), RaceFiles::ReadResult::LOADED);
        button->HoverBegin();
        EXPECT_EQ(InfoValue("Track Length")->GetText(), FormatNumber(track.Length, "F0")) << authored[i];
        const bool isLoop = authored[i] == loopPath;
        EXPECT_EQ(InfoValue("Best Time On Track")->GetText(), isLoop ? "41.50" : "n/a");
        if (isLoop) loopButton = button;
        // Ended before the next button is hovered, as a pointer moving down the list would do.
        button->HoverEnd();
    }
    // Buttons are pooled, and the pool is longer than the list. With four tracks, index 4 is the
    // first spare one and must be hidden.
    EXPECT_FALSE(trackList->TrackButtons()[authored.size()]->GetGameObject()->ActiveSelf());
    ASSERT_NE(loopButton, nullptr);

    Press(loopButton);
    EXPECT_EQ(TrackManager::Instance()->TrackName(), "Stadium Loop");
    EXPECT_EQ(TrackManager::Instance()->Map().BuildSceneName, SceneNames::STADIUM);
    EXPECT_FALSE(loopButton->GetGameObject()->ActiveSelf()) << "hidden once the track screen is left";
    RunUntilFlying();
    EXPECT_EQ(loader->GetActiveSceneName(), SceneNames::STADIUM);
    ASSERT_NE(TrackManager::Instance()->TrackGeneratorController()->TrackData(), nullptr)
        << "the track stands";

    // Escape pauses and Resume must undo it, both in the screen shown and in the application's own
    // pause flag.
    PressEscape();
    ASSERT_EQ(menu->CurrentMenuUIState(), S::IN_GAME_MENU_SCREEN);
    Press(Button("Resume Button"));
    EXPECT_EQ(menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
    EXPECT_FALSE(ApplicationManager::Instance()->IsPaused());
    PressEscape();
    Press(Button("Main Menu Button"));
    RunWhile(
        [&] { return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || menu->IsTransitionInProgress(); });
    // Being back on the main menu is not enough: the map's scene must also be unloaded.
    EXPECT_FALSE(SceneManager::GetSceneByName(SceneNames::STADIUM));
}

// Quick fly, the main menu's default focus, starts a free flight through the same track manager calls as Fly:
// on a first start the first map's FREESTYLE track, afterwards the free flight flown last.
TEST_F(MenuScreensFlowTest, QuickFlyStartsTheFreeFlightFlownLastOrTheFirstMapsOnAFirstStart) {
    // Expects to start on the main menu and ends in flight with the warning closed. The log is
    // cleared first, so it holds this flight's announcement alone.
    auto quickFly = [&](const char* map, const char* track) {
        SCOPED_TRACE(track);
        chosen.clear();
        Press(Button("Quick Fly Button"));
        EXPECT_EQ(chosen, (std::vector<std::string>{std::string(map) + "@MAIN_MENU_SCREEN"}));
        EXPECT_EQ(TrackManager::Instance()->Map().BuildSceneName, map);
        EXPECT_EQ(TrackManager::Instance()->TrackName(), track);
        Image* loadingPicture = GameObject::Find("Map Picture")->GetComponent<Image>();
        EXPECT_EQ(loadingPicture->GetSprite(), loader->Maps().Find(map)->MapSprite);
        RunUntilFlying();
        // The controller check's warning waits out the loading screen.
        EXPECT_EQ(OpenWindowMessage(), "User Display Notification/No Controller");
        CloseWindow();
        EXPECT_EQ(loader->GetActiveSceneName(), map);
        ASSERT_NE(TrackManager::Instance()->TrackGeneratorController()->TrackData(), nullptr);
        EXPECT_TRUE(TrackManager::Instance()->TrackGeneratorController()->IsFreestyle());
    };
    // Expects a flight without an open window, which is why callers close a possible warning
    // first.
    auto backToTheMainMenu = [&] {
        PressEscape();
        Press(Button("Main Menu Button"));
        RunWhile([&] {
            return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || menu->IsTransitionInProgress();
        });
    };
    GoTo(S::MAIN_MENU_SCREEN);
    quickFly(SceneNames::STADIUM, "Stadium Free Flight");
    backToTheMainMenu();

    // A free flight chosen on the map and track screens becomes the next quick flight.
    Press(Button("Fly Button"));
    CloseWindowIfOpen();
    Press(Tiles()[1]);
    auto* trackList = FindObjectOfType<ChooseTrackButtonListener>();
    NimbrelButton* freeFlight = nullptr;
    // Pool entries may be null or hidden, so both are ruled out before the caption is compared.
    for (const Ref<NimbrelButton>& button : trackList->TrackButtons())
        if (button && button->GetGameObject()->ActiveSelf() &&
            button->Text()->GetText() == "Quarry Free Flight")
            freeFlight = button.Get();
    ASSERT_NE(freeFlight, nullptr);
    Press(freeFlight);
    RunUntilFlying();
    CloseWindowIfOpen();
    backToTheMainMenu();
    quickFly(SceneNames::QUARRY, "Quarry Free Flight");
    backToTheMainMenu();

    // A race flown since does not count: Quick fly stays a free flight.
    Press(Button("Fly Button"));
    CloseWindowIfOpen();
    Press(Tiles()[0]);
    NimbrelButton* race = nullptr;
    for (const Ref<NimbrelButton>& button : trackList->TrackButtons())
        if (button && button->GetGameObject()->ActiveSelf() && button->Text()->GetText() == "Stadium Loop")
            race = button.Get();
    ASSERT_NE(race, nullptr);
    Press(race);
    RunUntilFlying();
    CloseWindowIfOpen();
    backToTheMainMenu();
    // The last flight was a race on the stadium, but the expected one is on the quarry: the map is
    // remembered together with its free flight and not taken from the latest race.
    quickFly(SceneNames::QUARRY, "Quarry Free Flight");
}

// A file in a map's track folder that is no track: listed, chosen, and the loading screen gives way with a
// warning instead of waiting for a track that never stands.
TEST_F(MenuScreensFlowTest, AListedTrackThatCannotLoadReturnsToTheMenuWithAWarning) {
    // The text is not valid track data, but the list goes by the files in the folder, so a button
    // appears for it all the same.
    ASSERT_TRUE(FileSystem::WriteAllText(
        NimbrelPaths::GetRaceGatesFolderForMap(SceneNames::QUARRY) + "Broken Track.json", "no track"));
    GoTo(S::MAIN_MENU_SCREEN);
    Press(Button("Fly Button"));
    CloseWindowIfOpen();
    Press(Tiles()[1]);
    auto* trackList = FindObjectOfType<ChooseTrackButtonListener>();
    NimbrelButton* broken = nullptr;
    for (const Ref<NimbrelButton>& button : trackList->TrackButtons())
        if (button && button->GetGameObject()->ActiveSelf() && button->Text()->GetText() == "Broken Track")
            broken = button.Get();
    ASSERT_NE(broken, nullptr) << "listed like any other file";
    Press(broken);
    // Press has waited out the change to the loading screen. This waits for the second one, back
    // to the main menu, which nobody clicks for.
    RunWhile(
        [&] { return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || menu->IsTransitionInProgress(); });
    EXPECT_EQ(OpenWindowMessage(), "User Display Notification/Track Missing");
}

// Carries the drone's body along the racing line at a set speed, as a pilot flying it would.
class LinePilot : public Component {
public:
    // Shared ownership keeps the path alive for as long as the pilot holds it.
    std::shared_ptr<const BezierPath> Line;
    // Not owned: it belongs to the drone, so the pilot has to go before the drone does.
    Rigidbody* Body = nullptr;
    // Distance per second along the line. At 0 the pilot stands still, which is how the test stops
    // it after the race.
    float Speed = 0;
    // Kept as a double because it is the sum of very many small steps over several laps. It is
    // never wrapped: it may start below zero and passes the line's length on each lap.
    double Distance = 0;
    void FixedUpdate() override {
        if (!Body || !Line || Speed == 0) return;
        Distance += static_cast<double>(Speed) * Time::FixedDeltaTime();
        const float d = static_cast<float>(Distance);
        Body->SetPosition(Line->GetPointAtDistance(d));
        // Faces a point half a unit further along the line. The position is set first because the
        // direction is measured from it.
        Body->SetRotation(Quaternion::LookRotation(Line->GetPointAtDistance(d + 0.5f) - Body->Position()));
    }
};

// A first race on each map, flown from the menus: from the second lap on the ghost of the lap before flies
// with the pilot, though its file is still being written when the lap starts.
TEST_F(MenuScreensFlowTest, AFirstRaceOnEachMapShowsTheGhostOfTheLapBeforeFromLapTwoOn) {
    GoTo(S::MAIN_MENU_SCREEN);
    const size_t maps = Tiles().size();
    ASSERT_EQ(maps, 3u);
    for (size_t tile = 0; tile < maps; ++tile) {
        Press(Button("Fly Button"));
        CloseWindowIfOpen();
        ASSERT_EQ(menu->CurrentMenuUIState(), S::CHOOSE_SCENE_SCREEN);
        Press(Tiles()[tile]);
        auto* trackList = FindObjectOfType<ChooseTrackButtonListener>();
        NimbrelButton* first = nullptr;
        const std::vector<std::string> files = trackList->TracksForPickedMap();
        // Finds the map's first race by reading the files, then takes the button with the same
        // index. Free flights and files that do not load are passed over.
        for (size_t i = 0; i < files.size() && !first; ++i) {
            TrackData track;
            if (RaceFiles::ReadTrack(files[i], track) == RaceFiles::ReadResult::LOADED &&
                track.TrackType == TrackType::RACE)
                first = trackList->TrackButtons()[i].Get();
        }
        ASSERT_NE(first, nullptr);
        Press(first);
        RunUntilFlying();
        TrackManager* tracks = TrackManager::Instance();
        SCOPED_TRACE(tracks->TrackName());
        TrackGeneratorController* generator = tracks->TrackGeneratorController();
        ASSERT_NE(generator->TrackData(), nullptr);
        auto* ghosts = tracks->GetGameObject()->GetComponentInChildren<TrackGhostController>();
        ASSERT_NE(ghosts, nullptr);
        TrackLapController* lap = tracks->TrackLapController();
        std::vector<size_t> ghostsAtLapStart;
        int races = 0;
        // Notes how many ghosts are playing at the very moment a lap starts, as a ghost that joins
        // later in the lap would be too late.
        lap->OnLapStarted.Add(this, [&] { ghostsAtLapStart.push_back(ghosts->CurrentPlaybacks().size()); });
        lap->OnRaceFinished.Add(this, [&] { ++races; });

        auto* pilot = GameObject::Create("Pilot")->AddComponent<LinePilot>();
        pilot->Body = SpawnDroneManager::Instance()->DroneInstance()->GetComponent<Rigidbody>();
        // Kinematic, so that gravity and the drone's own forces do not pull it off the line
        // between the pilot's steps.
        pilot->Body->SetIsKinematic(true);
        pilot->Line = generator->RacingLinePath();
        const Vector3 start = generator->TrackData()->TimerGateData[0].LocalPosition.ToVector3();
        // Starts 15 units before the timer gate, so the drone flies through it to start lap one.
        // At speed 25 that takes 0.6 seconds.
        pilot->Distance = pilot->Line->GetClosestDistanceAlongPath(start) - 15.0;
        pilot->Speed = 25.0f;
        const int laps = generator->TrackData()->LapCount;
        // Time for all laps plus one to spare for the run-up. Three laps of a 200 unit line at
        // speed 25 give 4 * 200 / 25 = 32 seconds, or 1920 frames.
        const float seconds = (static_cast<float>(laps) + 1) * pilot->Line->Length() / pilot->Speed;
        // Ends with the race, and the time limit only matters when the race never finishes. The
        // assert on races below then reports it.
        for (int i = 0; i * (1.0f / 60.0f) < seconds && races == 0; ++i) Frames(1);
        pilot->Speed = 0;
        // Both listeners write to variables of this loop pass, so they are taken off before those
        // go out of scope.
        lap->OnLapStarted.Remove(this);
        lap->OnRaceFinished.Remove(this);
        ASSERT_EQ(races, 1);
        ASSERT_GE(ghostsAtLapStart.size(), static_cast<size_t>(laps));
        // Entry n belongs to lap n + 1: no ghost on lap one, one on lap two, two on lap three.
        for (size_t n = 0; n < ghostsAtLapStart.size(); ++n)
            EXPECT_EQ(ghostsAtLapStart[n], n) << "lap " << n + 1 << ": one ghost per lap flown before it";
        // Removed before the flight is left, since the pilot points at the body of a drone that
        // belongs to the flight.
        Destroy(pilot->GetGameObject());

        PressEscape();
        Press(Button("Main Menu Button"));
        RunWhile([&] {
            return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || menu->IsTransitionInProgress();
        });
        // Ghost files may still be being written, so they are finished before the next map's race
        // or the teardown.
        ghosts->WaitForFiles();
    }
}

TEST_F(MenuScreensFlowTest, TrainingButtonStartsTheTrainingTrackOnTheStadium) {
    GoTo(S::MAIN_MENU_SCREEN);
    Press(Button("Training Button"));
    // The stadium is announced as for any chosen map, and "training" must follow it, not come
    // before.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Stadium@MAIN_MENU_SCREEN", "training"}));
    EXPECT_EQ(TrackManager::Instance()->TrackName(), "Training");
    Image* loadingPicture = GameObject::Find("Map Picture")->GetComponent<Image>();
    EXPECT_EQ(loadingPicture->GetSprite(), loader->Maps().Find(SceneNames::STADIUM)->MapSprite);
    RunUntilFlying();
    EXPECT_EQ(loader->GetActiveSceneName(), SceneNames::STADIUM);
    EXPECT_TRUE(TrackManager::Instance()->TrackGeneratorController()->IsTraining());
}

TEST_F(MenuScreensFlowTest, ExitQuitsOnlyOnceTheUserFileWritesHaveFinished) {
    // A slow save still running when Exit is pressed: held on a gate the worker waits for.
    std::atomic<bool> release{false};
    // Both flags are atomic because they are shared between the worker, the opener and the test's
    // own thread.
    std::atomic<bool> written{false};
    auto worker = std::make_shared<WorkerThread>();
    ASSERT_TRUE(worker->Start([&] {
        while (!release.load()) SleepMilliseconds(1);
        written = true;
    }));
    // Registers the worker as a pending write, which is what the quit has to wait for.
    PendingWorkers::Track(worker);
    GoTo(S::MAIN_MENU_SCREEN);
    // Click and not Press: Press would run frames at once, and a quit waiting in one of them would
    // never end, as the opener that releases the worker is not started yet.
    Button("Exit Button")->Click();
    // Opened from a thread of its own because the test's thread may be blocked in the waiting
    // quit. The 20 ms leave the write unfinished when the first frames run.
    std::thread opener([&] {
        SleepMilliseconds(20);
        release = true;
    });
    Frames(20);
    // Joined before the checks, and before the flags it refers to go out of scope. Destroying a
    // thread that is still joinable would end the program.
    opener.join();
    EXPECT_TRUE(written.load()) << "the quit waited for the write";
    EXPECT_EQ(PendingWorkers::Count(), 0u);
    EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(MenuScreensFlowTest, PauseMenuResumesAndGoesBackToTheMainMenu) {
    GoTo(S::MAIN_MENU_SCREEN);
    // Calls the track manager directly, skipping the map and track screens. The map comes first,
    // as it does when the menus are used.
    TrackManager::Instance()->OnMapChosenCallback(*loader->Maps().Find(SceneNames::STADIUM));
    TrackManager::Instance()->OnTrackSelectedCallback(
        NimbrelPaths::GetTrackDataPerMapAndTrack(SceneNames::STADIUM, "Stadium Sprint"));
    RunWhile(
        [&] { return menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || menu->IsTransitionInProgress(); });
    ApplicationManager* application = ApplicationManager::Instance();

    // The pause menu is entered by its state, without Escape, so the pause must follow from the
    // screen and not from the key.
    GoTo(S::IN_GAME_MENU_SCREEN);
    EXPECT_TRUE(application->IsPaused());
    Press(Button("Resume Button"));
    EXPECT_EQ(menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
    EXPECT_FALSE(application->IsPaused());

    GoTo(S::IN_GAME_MENU_SCREEN);
    Press(Button("Main Menu Button"));
    RunWhile(
        [&] { return menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || menu->IsTransitionInProgress(); });
    EXPECT_FALSE(SceneManager::GetSceneByName(SceneNames::STADIUM));
}

}  // namespace
}  // namespace nimbrel::testing
