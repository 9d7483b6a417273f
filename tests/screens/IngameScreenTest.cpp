// The in-flight display on a real map: its layouts per track type, the race texts of a flown race, the
// best-time difference, the warnings, the settings it reads and the training group's panels.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/ContentNames.h"
#include "content/IngameScreenContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "engine/core/Format.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualController.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/MapBoundsController.h"
#include "race/RaceFiles.h"
#include "race/RaceFixture.h"
#include "race/TrackHighscoreController.h"
#include "race/TrackManager.h"
#include "screens/IngameScreen.h"
#include "screens/ObjectiveMarks.h"
#include "support/LogCapture.h"
#include "support/StickCalibration.h"
#include "training/YawThrottleTraining.h"

namespace nimbrel::testing {
namespace {

constexpr float TOP_SPEED = 36.0f;

// Puts the real display on the loaded stadium map. The pointers are plain views of scene objects
// that nothing here deletes. Tests drive the display through a track that is really built or by
// raising the game's events by hand.
class IngameScreenTest : public RaceTest {
protected:
    // The order matters: the base world comes first, then verified settings, then the display, and
    // the map last, so that the display already exists when the map loads. A failed ASSERT leaves
    // only this function, and gtest then skips the test body.
    void SetUp() override {
        RaceTest::SetUp();
        Settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        Settings->VerifyFiles();
        for (int i = 0; i < 20 && !Settings->IsVerified(); ++i) Steps(1);
        ASSERT_TRUE(Settings->IsVerified());
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        // The display comes after the track manager, whose controllers it subscribes on.
        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* screen = GameObject::CreateWith<RectTransform>("Screen", canvas->GetTransform());
        screen->GetTransformAs<RectTransform>()->StretchToParent();
        Hud = IngameScreenContent::Build(screen->GetTransformAs<RectTransform>());
        Steps(1);
        // A fatal failure inside LoadMap returns from LoadMap alone; this wrapper passes it on, so
        // the test does not go on without a map.
        ASSERT_NO_FATAL_FAILURE(LoadMap(SceneNames::STADIUM));
    }

    // Builds the named track and waits for the game to come to rest around it; despite the name no
    // flying happens here. Both waits report through EXPECT, so a caller that must not go on
    // without the track wraps the call in ASSERT_TRUE.
    bool FlyTrack(const std::string& track) {
        if (Generator->TrackData()) {
            Manager->DestroyTrack(false);
            Steps(2);
        }
        const Map* map = Loader->Maps().Find(SceneNames::STADIUM);
        bool done = false;
        Manager->GenerateTrack(*map, track, [&] { done = true; });
        const bool built = StepUntil([&] { return done; });
        EXPECT_TRUE(built) << track;
        // The callback marks the end of generation only. The drone may still be on its way to the
        // start and the kept times may still be loading, and tests that read the best-lap text at
        // once need both to be over.
        const bool settled =
            StepUntil([&] { return !Spawner->IsRepositioning() && !Highscore->IsLoading(); });
        EXPECT_TRUE(settled) << track;
        Steps(2);
        return done && settled;
    }
    // An object of the display by its name (unique in the HUD).
    GameObject* Find(const std::string& name) const {
        // The true argument takes in inactive objects as well; without it a hidden panel could not
        // be found.
        for (Transform* t : Hud->GetGameObject()->GetComponentsInChildren<Transform>(true))
            if (t->GetGameObject()->Name() == name) return t->GetGameObject();
        return nullptr;
    }
    Text* ValueOf(const std::string& group) const {
        GameObject* go = Find(group);
        return go ? go->GetTransform()->Find("Value")->GetGameObject()->GetComponent<Text>() : nullptr;
    }
    std::string TextOf(const std::string& group) const { return ValueOf(group)->GetText(); }
    Text* Difference() const { return Find("Difference")->GetComponent<Text>(); }
    // Reads the object's own active flag, not whether its parents are active too. A panel inside a
    // hidden training group can therefore still count as shown, which the training test relies on
    // for the arm panel.
    bool Shown(const std::string& name) const { return Find(name)->ActiveSelf(); }

    SettingsManager* Settings = nullptr;
    IngameScreen* Hud = nullptr;
};

// Runs the layouts one after another on one display, so each case starts from what the one before
// left behind. The order is part of the test: free flight expects the clock on in the first case
// and off in the last, because the training layout between them hid it.
TEST_F(IngameScreenTest, EachTrackTypeShowsItsOwnLayout) {
    const std::vector<std::string> flight = {"FPS", "Flight Mode", "Arm Status", "Altitude", "Velocity"};
    const std::vector<std::string> race = {"Best Lap", "Lap Count", "Lap Time"};
    struct Case {
        const char* track;
        bool flightData, raceTexts, training, clock;
    };
    // The clock is hidden by the training layout and left as it is by the other two.
    const Case cases[] = {
        {"Stadium Free Flight", true, false, false, true},
        {"Stadium Sprint", true, true, false, true},
        {"Training", false, false, true, false},
        {"Stadium Free Flight", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        // A warning left on from before is taken back by every layout.
        MapBoundsController::OnDroneBeyondAllowedDistance.Invoke();
        // Proves that the warning is really on; otherwise the check at the end of the loop would
        // also pass for a layout that does not touch it.
        ASSERT_TRUE(Shown("Outside Bounds"));
        ASSERT_TRUE(FlyTrack(c.track));
        for (const std::string& name : flight) EXPECT_EQ(Shown(name), c.flightData) << name;
        for (const std::string& name : race) EXPECT_EQ(Shown(name), c.raceTexts) << name;
        EXPECT_EQ(Shown("Training"), c.training);
        EXPECT_EQ(Shown("Current Time"), c.clock);
        EXPECT_FALSE(Shown("Outside Bounds"));
    }
    // Destroying the training track hides the training group again.
    Manager->DestroyTrack(false);
    Steps(2);
    EXPECT_FALSE(Shown("Training"));
}

TEST_F(IngameScreenTest, AFlownRaceShowsItsLapsTimeBestTimeAndDifference) {
    ASSERT_TRUE(FlyTrack("Stadium Sprint"));
    EXPECT_EQ(TextOf("Lap Count"), "1/2");
    EXPECT_EQ(TextOf("Lap Time"), "0.0000");
    EXPECT_EQ(TextOf("Best Lap"), IngameScreen::NO_BEST_TIME_SET) << "no time kept yet";
    EXPECT_FALSE(Difference()->Enabled());

    // What the display shows as each lap-timing event has been handled.
    std::vector<std::string> lapTexts;
    std::vector<float> raceTimes;
    // Added after the display has subscribed, so each handler sees the label as the display left
    // it: the first finished lap must record 2/2, not the 1/2 from before the event. The key this
    // is what the removal below goes by.
    Lap->OnRaceStarted.Add(this, [&] { lapTexts.push_back(TextOf("Lap Count")); });
    Lap->OnLapFinished.Add(this, [&](float) { lapTexts.push_back(TextOf("Lap Count")); });
    Lap->OnRaceFinished.Add(this, [&] { raceTimes.push_back(Lap->CurrentStopwatchTime()); });
    std::vector<std::string> runningTimes;
    PathPilot* pilot = Pilot();
    pilot->Loop = Generator->RacingLinePath();
    pilot->Distance = pilot->Loop->GetClosestDistanceAlongPath(TimingGatePositions()[0]) - 15.0f;
    pilot->Speed = TOP_SPEED;
    // The condition also samples: while the race runs it stores the time label on each check, and
    // it ends the wait once the finish handler has stored a time.
    ASSERT_TRUE(StepUntil([&] {
        if (Lap->IsRaceRunning()) runningTimes.push_back(TextOf("Lap Time"));
        return !raceTimes.empty();
    }));
    // A pilot that stands still cannot cross a gate again and start a new race while the final
    // texts are read.
    pilot->Speed = 0;
    Lap->OnRaceStarted.Remove(this);
    Lap->OnLapFinished.Remove(this);
    Lap->OnRaceFinished.Remove(this);
    ASSERT_EQ(raceTimes.size(), 1u);

    // 1/2 at the start, 2/2 after the first lap; the last lap's finish ends the race on its own count.
    EXPECT_EQ(lapTexts, (std::vector<std::string>{"1/2", "2/2", "2/2"}));
    // The running time rises while the race runs and ends on the race's own time.
    ASSERT_GT(runningTimes.size(), 10u);
    // Compared as numbers, since as text "10.0000" sorts before "9.0000". Equal neighbours are
    // allowed because two checks may see the same label.
    for (size_t i = 1; i < runningTimes.size(); ++i)
        EXPECT_LE(std::stof(runningTimes[i - 1]), std::stof(runningTimes[i])) << i;
    const std::string final = FormatNumber(raceTimes[0], "F4");
    Steps(3);
    EXPECT_EQ(TextOf("Lap Time"), final);
    EXPECT_FALSE(Hud->IsLapTimeRoutineRunning());
    // First time kept: it is the new best, and the difference to nothing shows green with "+".
    EXPECT_EQ(TextOf("Best Lap"), final);
    EXPECT_TRUE(Difference()->Enabled());
    EXPECT_EQ(Difference()->GetText(), "+" + final);
    EXPECT_EQ(Difference()->GetColor(), IngameScreen::DIFFERENCE_FASTER);
    Seconds(IngameScreen::DIFFERENCE_SHOWN_SECONDS + 0.1f);
    EXPECT_FALSE(Difference()->Enabled());
}

TEST_F(IngameScreenTest, TheDifferenceIsToTheBestTimeKeptBeforeTheRace) {
    HighscoreData kept;
    kept.TrackTimes = {10.0f, 11.0f};
    // Written before the track is built, because the kept times are read while it loads and
    // FlyTrack waits for that.
    ASSERT_TRUE(RaceFiles::WriteHighscores(
        NimbrelPaths::GetHighscoreDirectoryForMap(SceneNames::STADIUM),
        NimbrelPaths::GetHighscoreFileForMapAndTrack(SceneNames::STADIUM, "Stadium Sprint"), kept));
    ASSERT_TRUE(FlyTrack("Stadium Sprint"));
    EXPECT_EQ(TextOf("Best Lap"), "10.0000");
    TrackHighscoreController* highscore = Highscore;
    struct Case {
        Event<float>* placing;
        float time;
        const char* shown;
        Color colour;
        const char* best;
    };
    // The difference is the new time minus 10: 10.5 gives +0.5000, 12.25 gives +2.2500 and 8 gives
    // -2.0000. An equal time has no sign and takes the faster colour. The new best comes last
    // because it moves the best label to 8.0000, while the other cases expect 10.0000.
    const Case cases[] = {
        {&highscore->OnTopPickTime, 10.5f, "+0.5000", IngameScreen::DIFFERENCE_SLOWER, "10.0000"},
        {&highscore->OnNoHighscore, 12.25f, "+2.2500", IngameScreen::DIFFERENCE_SLOWER, "10.0000"},
        {&highscore->OnNoHighscore, 10.0f, "0.0000", IngameScreen::DIFFERENCE_FASTER, "10.0000"},
        {&highscore->OnNewBestTime, 8.0f, "-2.0000", IngameScreen::DIFFERENCE_FASTER, "8.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        c.placing->Invoke(c.time);
        EXPECT_TRUE(Difference()->Enabled());
        EXPECT_EQ(Difference()->GetText(), c.shown);
        EXPECT_EQ(Difference()->GetColor(), c.colour);
        EXPECT_EQ(TextOf("Best Lap"), c.best);
    }
}

TEST_F(IngameScreenTest, RaceEventsOutOfTurnAreLoggedAndLeaveTheRunningTimeAlone) {
    ASSERT_TRUE(FlyTrack("Stadium Sprint"));
    LogCapture log;
    Lap->OnRaceFinished.Invoke();
    EXPECT_TRUE(log.Contains(IngameScreen::SOMETHING_WENT_WRONG)) << "finish with no race time running";
    Lap->OnRaceStarted.Invoke();
    ASSERT_TRUE(Hud->IsLapTimeRoutineRunning());
    // The early finish has already logged the same text; without clearing, the next check would
    // pass on that old line.
    log.Lines.clear();
    Lap->OnRaceStarted.Invoke();
    EXPECT_TRUE(log.Contains(IngameScreen::SOMETHING_WENT_WRONG));
    EXPECT_TRUE(Hud->IsLapTimeRoutineRunning()) << "a second start leaves the first routine running";
    // A restart of the game scene stops it and takes the bounds warning back.
    MapBoundsController::OnDroneBeyondAllowedDistance.Invoke();
    EXPECT_TRUE(Shown("Outside Bounds"));
    MapBoundsController::OnDroneWithinAllowedDistance.Invoke();
    EXPECT_FALSE(Shown("Outside Bounds"));
    // Turned on once more, because the event before it has just hidden the warning and the restart
    // needs something to take back.
    MapBoundsController::OnDroneBeyondAllowedDistance.Invoke();
    ApplicationManager::OnGameSceneRestart.Invoke();
    EXPECT_FALSE(Shown("Outside Bounds"));
    EXPECT_FALSE(Hud->IsLapTimeRoutineRunning());
}

TEST_F(IngameScreenTest, FlightDataFollowsTheDroneTheSticksAndTheSettings) {
    // Speed and height come from the flight model every frame.
    DroneBody()->SetPosition({0, 12.4f, 0});
    Steps(2);
    // 12.4 without decimals reads 12, and the spare 0.4 keeps a small drop during the two frames
    // from turning it into 11.
    EXPECT_EQ(TextOf("Altitude"), "12");
    EXPECT_FALSE(TextOf("Velocity").empty());
    EXPECT_EQ(TextOf("FPS"), FormatNumber(ApplicationManager::Instance()->AverageFPSCount(), "F0"));

    // The clock shows the local time from the start.
    EXPECT_EQ(TextOf("Current Time").size(), 5u) << TextOf("Current Time");
    JoystickManager::OnArmStateUpdate.Invoke(true);
    EXPECT_EQ(TextOf("Arm Status"), LocalizationManager::Translate(IngameScreen::TERM_ARMED));
    JoystickManager::OnArmStateUpdate.Invoke(false);
    EXPECT_EQ(TextOf("Arm Status"), LocalizationManager::Translate(IngameScreen::TERM_DISARMED));
    EXPECT_FALSE(Shown("Arm Warning"));
    JoystickManager::OnArmStateFailed.Invoke();
    EXPECT_TRUE(Shown("Arm Warning"));
    Seconds(3.5f);
    EXPECT_FALSE(Shown("Arm Warning")) << "the warning goes by itself";

    // A hand-edited flight mode outside the three known ones shows the nearest one.
    struct Mode {
        int stored;
        const char* term;
    };
    // The mode is held within 0 to 2: 7 ends at 2 and reads Horizon, -3 ends at 0 and reads Acro.
    for (Mode m : {Mode{0, "Setting Option/Acro"}, Mode{2, "Setting Option/Horizon"},
                   Mode{7, "Setting Option/Horizon"}, Mode{-3, "Setting Option/Acro"}}) {
        Settings->DroneSettings().FlightMode = m.stored;
        // The event carries 0 for each mode, while the expected text changes. The display
        // therefore has to take the mode from the settings, which are written first, and not from
        // the argument.
        JoystickManager::OnFlightModeChanged.Invoke(0);
        EXPECT_EQ(TextOf("Flight Mode"), LocalizationManager::Translate(m.term)) << m.stored;
    }

    // The stick view follows the setting, and without a controller it stays hidden either way.
    for (int hud : {1, 0}) {
        Settings->GeneralSettings().JoystickHUD = hud;
        SettingsManager::OnSettingsApplied.Invoke();
        // Two stages: applying the settings sets the view by the option alone, and the next frame
        // hides it again when no controller is found. The first check only works because it comes
        // before that frame.
        EXPECT_EQ(Shown("Joystick View"), hud == 1);
        Steps(1);
        EXPECT_FALSE(Shown("Joystick View")) << "no controller is connected";
    }
}

TEST_F(IngameScreenTest, TrainingPanelsFollowTheLessonEvents) {
    // The roll-with-throttle frames: right side first, then left, then neither.
    Image* right = Find("Right Side")->GetComponent<Image>();
    Image* left = Find("Left Side")->GetComponent<Image>();
    Hud->ResetRollThrottleTrainingObjective();
    EXPECT_EQ(right->GetColor(), ObjectiveMarks::FRAME_TARGET);
    EXPECT_EQ(left->GetColor(), ObjectiveMarks::FRAME_OTHER);
    Hud->OnRollThrottleTrainingRightSideComplete();
    EXPECT_EQ(right->GetColor(), ObjectiveMarks::FRAME_OTHER);
    EXPECT_EQ(left->GetColor(), ObjectiveMarks::FRAME_TARGET);
    Hud->OnRollThrottleTrainingLeftSideComplete();
    EXPECT_EQ(right->GetColor(), ObjectiveMarks::FRAME_OTHER);
    EXPECT_EQ(left->GetColor(), ObjectiveMarks::FRAME_OTHER);

    // The throttle band and markers take world units.
    Hud->SetThrottleTrainingBounds(5, 20);
    // A band from 5 to 20 gets a Y scale of 20 - 5 = 15 and sits at 5, its lower edge.
    RectTransform* band = Find("Band")->GetTransformAs<RectTransform>();
    EXPECT_EQ(band->LocalScale(), Vector3(1, 15, 1));
    EXPECT_EQ(band->AnchoredPosition(), Vector2(0, 5));
    Hud->UpdateThrottleTrainingDroneAltitude(7.5f);
    EXPECT_EQ(Find("Altitude Marker")->GetTransformAs<RectTransform>()->AnchoredPosition(), Vector2(0, 7.5f));
    // The sign turns round: a position of 12 puts the marker at -12.
    Hud->UpdateRollThrottleTrainingDronePosition(12);
    EXPECT_EQ(Find("Position Marker")->GetTransformAs<RectTransform>()->AnchoredPosition(), Vector2(-12, 0));

    // Counters are whole numbers with digit grouping.
    Hud->UpdatePitchThrottleTrainingDistanceLeft(125);
    // 9.6 has to read 10, so the value is rounded and not cut off.
    Hud->UpdateThrottleTrainingTimeLeft(9.6f);
    Hud->UpdateFlightModesTrainingTimeLeft(1234);
    EXPECT_EQ(TextOf("Pitch Throttle Objective"), "125");
    EXPECT_EQ(TextOf("Throttle Objective"), "10");
    EXPECT_EQ(Find("Flight Modes Objective")
                  ->GetTransform()
                  ->GetChild(3)
                  ->GetGameObject()
                  ->GetComponent<Text>()
                  ->GetText(),
              "1,234");

    // Marks tick and reset; the yaw panel serves both yaw lessons.
    Hud->OnYawTrainingLeftTurnComplete();
    Image* leftTurn =
        Find("Yaw Objective")->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Image>();
    EXPECT_EQ(leftTurn->GetColor(), ObjectiveMarks::MARK_COMPLETE);
    Hud->ResetYawTrainingObjective();
    EXPECT_EQ(leftTurn->GetColor(), ObjectiveMarks::MARK_INCOMPLETE);

    // A destroyed track hides the group and every panel but the arm panel.
    const std::vector<std::string> panels = {
        "Throttle Objective", "Yaw Objective",           "Pitch Objective",       "Pitch Throttle Objective",
        "Roll Objective",     "Roll Throttle Objective", "Flight Modes Objective"};
    // Everything is switched on first; a panel that was already hidden would pass the checks below
    // without the callback doing anything.
    Hud->SetActiveTrainingObject(true);
    Hud->SetActiveArmTrainingObjective(true);
    for (const std::string& p : panels) Find(p)->SetActive(true);
    Hud->OnTrackDestroyedCallback();
    EXPECT_FALSE(Shown("Training"));
    for (const std::string& p : panels) EXPECT_FALSE(Shown(p)) << p;
    EXPECT_TRUE(Shown("Arm Objective"));
}

// The yaw-with-throttle lesson's own events drive the yaw panel it shares with the yaw lesson, and its height
// gauge: the band and a marker that stays on the gauge whatever the height.
TEST_F(IngameScreenTest, TheYawWithThrottleEventsTickTheYawPanelAndMoveItsHeightMarker) {
    using Y = YawThrottleTraining;
    Hud->SetActiveTrainingObject(true);
    Y::SetActiveYawThrottleTrainingObjective.Invoke(true);
    EXPECT_TRUE(Shown("Yaw Objective"));
    EXPECT_TRUE(Shown("Height Gauge"));
    Transform* yaw = Find("Yaw Objective")->GetTransform();
    Image* leftTurn = yaw->GetChild(0)->GetGameObject()->GetComponent<Image>();
    Image* rightTurn = yaw->GetChild(2)->GetGameObject()->GetComponent<Image>();
    Y::OnYawThrottleTrainingRightTurnComplete.Invoke();
    EXPECT_EQ(rightTurn->GetColor(), ObjectiveMarks::MARK_COMPLETE);
    EXPECT_EQ(leftTurn->GetColor(), ObjectiveMarks::MARK_INCOMPLETE);
    Y::OnYawThrottleTrainingLeftTurnComplete.Invoke();
    EXPECT_EQ(leftTurn->GetColor(), ObjectiveMarks::MARK_COMPLETE);
    Y::ResetYawThrottleTrainingObjective.Invoke();
    EXPECT_EQ(leftTurn->GetColor(), ObjectiveMarks::MARK_INCOMPLETE);
    EXPECT_EQ(rightTurn->GetColor(), ObjectiveMarks::MARK_INCOMPLETE);

    Y::SetYawThrottleTrainingBounds.Invoke(Y::HEIGHT_BAND_LOWER, Y::HEIGHT_BAND_UPPER);
    RectTransform* band = Find("Height Band")->GetTransformAs<RectTransform>();
    EXPECT_EQ(band->LocalScale(), Vector3(1, 15, 1));
    EXPECT_EQ(band->AnchoredPosition(), Vector2(0, 5));
    // The gauge's height in UI units is also its highest reading, since heights map one to one.
    // The assert makes sure that the lesson's band fits inside it.
    const float top = Find("Height Metres")->GetTransformAs<RectTransform>()->Size().y;
    ASSERT_GT(top, Y::HEIGHT_BAND_UPPER);
    // Both gauges: inside they follow the height, above and below they sit at the gauge's edge.
    const std::pair<float, float> heights[] = {{7.5f, 7.5f}, {top + 40, top}, {-3, 0}};
    // A height of 7.5 stays 7.5, top + 40 is held at top and -3 at 0. The throttle lesson's marker
    // is checked against the same top, so the two gauges must be equally tall.
    for (auto [height, shown] : heights) {
        Y::OnYawThrottleTrainingDroneAltitudeUpdate.Invoke(height);
        Hud->UpdateThrottleTrainingDroneAltitude(height);
        EXPECT_EQ(Find("Height Marker")->GetTransformAs<RectTransform>()->AnchoredPosition(),
                  Vector2(0, shown))
            << height;
        EXPECT_EQ(Find("Altitude Marker")->GetTransformAs<RectTransform>()->AnchoredPosition(),
                  Vector2(0, shown))
            << height;
    }
    // The yaw lesson shows the same panel without the gauge.
    Y::SetActiveYawThrottleTrainingObjective.Invoke(false);
    EXPECT_FALSE(Shown("Yaw Objective"));
    Hud->SetActiveYawTrainingObjective(true);
    EXPECT_TRUE(Shown("Yaw Objective"));
    EXPECT_FALSE(Shown("Height Gauge"));
}

// A radio plugged in with the stick view switched on: the pointers travel across their boxes with the sticks,
// the view hides when the radio is unplugged and comes back when it is plugged in again.
class IngameScreenWithControllerTest : public IngameScreenTest {
protected:
    // Axis numbers on the virtual radio. They hold because SetUp stores a calibration that assigns
    // these same axes.
    static constexpr int ROLL = 0, PITCH = 1, THROTTLE = 2, YAW = 3;

    // The radio has to be plugged in before the calibration is made, since that is built from the
    // first detected input. The stick view is switched on last, once there is a stick to show.
    void SetUp() override {
        IngameScreenTest::SetUp();
        // Keeps devices that happen to be attached to the machine out of the test. The switch is
        // static and outlives the fixture, so TearDown sets it back.
        Input::SetPhysicalControllersIgnored(true);
        GameObject* service = GameObject::Create("Input Device Manager");
        service->SetActive(false);
        service->AddComponent<ControllerService>();
        Input = GameObject::Create("Input Manager")->AddComponent<InputManager>();
        Input->SetInputDeviceManager(service);
        Sticks = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        Plug();
        ASSERT_TRUE(Input->IsAnyJoystickConnected());
        Settings->SetJoystickSettings(
            FullRangeCalibration(Input->PossibleInputs().at(0), ROLL, PITCH, THROTTLE, YAW));
        // The base SetUp already went through verification, before this calibration was stored;
        // raising the event again lets listeners pick up the new one.
        SettingsManager::OnFileVerificationCompleted.Invoke();
        Settings->GeneralSettings().JoystickHUD = 1;
        SettingsManager::OnSettingsApplied.Invoke();
        Steps(2);
    }
    void TearDown() override {
        Radio.reset();
        IngameScreenTest::TearDown();
        Input::SetPhysicalControllersIgnored(false);
    }
    // Also used to plug in again. Reset Radio first in that case: make_unique builds the new
    // device before the assignment drops an old one, and for that moment both would exist.
    void Plug() {
        Radio = std::make_unique<VirtualController>(
            VirtualController::Description{.Name = "Bench Radio", .AxisCount = 8});
        Radio->SetAxis(THROTTLE, -1);
        Steps(3);
    }
    Vector2 Pointer(const std::string& stick) const {
        return Find(stick)
            ->GetTransform()
            ->Find("Pointer")
            ->GetGameObject()
            ->GetTransformAs<RectTransform>()
            ->AnchoredPosition();
    }

    // Shares its name with the engine class Input. That works because a name before :: is looked
    // up among types and namespaces only, so Input::SetPhysicalControllersIgnored still means the
    // class, while Input-> means this member.
    nimbrel::InputManager* Input = nullptr;
    JoystickManager* Sticks = nullptr;
    std::unique_ptr<VirtualController> Radio;
};

TEST_F(IngameScreenWithControllerTest, TheStickViewFollowsTheSticksAndTheController) {
    ASSERT_TRUE(Shown("Joystick View"));
    ASSERT_GT(Hud->JoystickDivisor(), 0);
    const float reach = IngameScreen::STICK_RANGE / Hud->JoystickDivisor();
    struct Case {
        float roll, pitch, yaw, throttle;  // stick positions, -1..1
        Vector2 right, left;               // in reaches from the box centre
    };
    // Roll and pitch move the right pointer's X and Y, yaw and throttle the left one's. In the
    // second case yaw 0.5 with throttle 0 puts the left pointer half a reach to the side and at
    // mid height.
    const Case cases[] = {{1, 0, 0, -1, {1, 0}, {0, -1}},
                          {0, -1, 0.5f, 0, {0, -1}, {0.5f, 0}},
                          {-0.5f, 0.5f, -1, 1, {-0.5f, 0.5f}, {-1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.roll << " " << c.pitch << " " << c.yaw << " " << c.throttle);
        Radio->SetAxis(ROLL, c.roll);
        Radio->SetAxis(PITCH, c.pitch);
        Radio->SetAxis(YAW, c.yaw);
        Radio->SetAxis(THROTTLE, c.throttle);
        Steps(2);
        EXPECT_NEAR(Pointer("Right Stick").x, c.right.x * reach, 0.5f);
        EXPECT_NEAR(Pointer("Right Stick").y, c.right.y * reach, 0.5f);
        EXPECT_NEAR(Pointer("Left Stick").x, c.left.x * reach, 0.5f);
        EXPECT_NEAR(Pointer("Left Stick").y, c.left.y * reach, 0.5f);
    }
    Radio.reset();
    Steps(3);
    EXPECT_FALSE(Input->IsAnyJoystickConnected());
    EXPECT_FALSE(Shown("Joystick View")) << "unplugged";
    // No settings are applied again here, so the view has to return on the connection alone.
    Plug();
    ASSERT_TRUE(Input->IsAnyJoystickConnected());
    EXPECT_TRUE(Shown("Joystick View")) << "plugged in again";
}

}  // namespace
}  // namespace nimbrel::testing
