// Pause, restart and leaving the map in the middle of a lesson; the rate swap; the manager's edge cases.
#include <gtest/gtest.h>

#include "controls/InputManager.h"
#include "drone/RatesManager.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualController.h"
#include "training/ArmTraining.h"
#include "training/BasicsTraining.h"
#include "training/NextStepsTraining.h"
#include "training/PitchThrottleTraining.h"
#include "training/PitchTraining.h"
#include "training/RaceTrackTraining.h"
#include "training/RollThrottleTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TrainingFlightFixture.h"
#include "training/YawThrottleTraining.h"
#include "training/YawTraining.h"
#include "widgets/MessageWindowManager.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

constexpr int ARM = 1, THROTTLE = 2, YAW = 3, YAW_THROTTLE = 4, PITCH = 5, PITCH_THROTTLE = 6,
              ROLL_THROTTLE = 8;
constexpr int ACRO = 0, ANGLE = 1, HORIZON = 2;
// Several physics steps per frame, and a frame that is not a whole number of them.
constexpr float FRAME_TIMES[] = {0.02f, 1.0f / 30, 0.04f};

// The flight mode DroneSettings.json holds.
int FlightModeInFile() {
    std::string text;
    DroneSettings stored;
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    if (!FileSystem::ReadAllText(NimbrelPaths::GetDroneSettingsFilePath(), text) ||
        !ReadSettingsText(text, stored, "DroneSettings.json").Parsed)
        return -1;
    return stored.FlightMode;
}

// The lesson counts down only while it is being flown. The drone stays in the height band
// throughout, so the pause is the one thing that can stop the clock.
TEST_F(TrainingFlightTest, PauseStopsTheLessonClock) {
    StartTraining();
    SkipTo(THROTTLE);
    auto* lesson = Lesson<ThrottleTraining>();
    ASSERT_NE(lesson, nullptr);
    Proceed();
    // Flying until less than seven seconds are left proves that the clock runs before the pause is
    // tried.
    ASSERT_TRUE(Fly([&] { HoldHeight(12); }, [&] { return lesson->TimeLeft() < 7; }, 10));
    GoTo(S::IN_GAME_MENU_SCREEN);
    const float paused = lesson->TimeLeft();
    // The end condition is false on each frame, so this flies the full three seconds. Its result
    // is ignored because running out of time is what is wanted here.
    Fly([&] { HoldHeight(12); }, [] { return false; }, 3);
    // Exact equality is meant: a paused clock may not move by even one frame.
    EXPECT_EQ(lesson->TimeLeft(), paused);
    GoTo(S::IN_GAME_SCREEN);
    Fly([&] { HoldHeight(12); }, [] { return false; }, 1);
    // After one second of flight at least half a second must be gone, which leaves some slack for
    // the frames around the resume.
    EXPECT_LT(lesson->TimeLeft(), paused - 0.5f);
}

TEST_F(TrainingFlightTest, SwitchChangesDuringThePauseDoNotCount) {
    auto* arm = StartTrainingAt<ArmTraining>(ARM);
    Proceed();
    Sticks->SetArmedStatus(true, false);
    ASSERT_TRUE(arm->ArmComplete());
    GoTo(S::IN_GAME_MENU_SCREEN);
    Sticks->SetArmedStatus(false, false);
    Frames(10);
    EXPECT_FALSE(arm->DisarmComplete());
    EXPECT_EQ(Training->CurrentTraining(), arm);
    GoTo(S::IN_GAME_SCREEN);
    Sticks->SetArmedStatus(true, false);
    Sticks->SetArmedStatus(false, false);
    Frames(2);
    EXPECT_EQ(Training->CurrentTrainingIndex(), THROTTLE);
}

// A restart keeps the turns already completed and drops the one under way: the right turn stays
// done, and the half-flown left turn starts again from nothing.
TEST_F(TrainingFlightTest, ARestartInFlightKeepsTheLessonAndItsProgress) {
    StartTraining();
    SkipTo(YAW);
    auto* yaw = Lesson<YawTraining>();
    Proceed();
    ASSERT_TRUE(Fly([&] { Left->Set(1, -1); }, [&] { return yaw->RightTurn(); }, 10));
    // Begins the left turn without completing it, so that the restart interrupts a turn that is
    // really being tracked.
    Left->Set(-1, -1);
    Frames(30);
    ASSERT_TRUE(yaw->IsTracking());
    // The yaw stick is centred first, so the drone does not go on turning after the restart.
    Left->Set(0, -1);
    ASSERT_TRUE(ApplicationManager::Instance()->RestartGameScene());
    RunWhile(
        [&] { return Menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || Menu->IsTransitionInProgress(); });
    EXPECT_EQ(Training->CurrentTraining(), yaw);
    // The lesson comes back flying and not at its intro, so no Proceed is needed before the next
    // turn.
    EXPECT_EQ(yaw->State(), TrainingState::PILOT);
    EXPECT_TRUE(yaw->RightTurn());
    EXPECT_FALSE(yaw->LeftTurn());
    // Back at the start, the left turn is flown from scratch.
    ASSERT_TRUE(Fly([&] { Left->Set(-1, -1); }, [&] { return Training->CurrentTrainingIndex() != YAW; }, 15));
}

TEST_F(TrainingFlightTest, ARestartDuringTheIntroBringsThePanelBack) {
    auto* arm = StartTrainingAt<ArmTraining>(ARM);
    ASSERT_TRUE(ApplicationManager::Instance()->RestartGameScene());
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::RESTART_SCENE_SCREEN);
    RunWhile([&] {
        return Menu->CurrentMenuUIState() != S::TRAINING_IN_GAME_MENU_SCREEN ||
               Menu->IsTransitionInProgress();
    });
    EXPECT_EQ(Training->CurrentTraining(), arm);
    EXPECT_EQ(arm->State(), TrainingState::INTRO);
    Proceed();
    EXPECT_EQ(arm->State(), TrainingState::PILOT);
}

// Leaving the map mid-lesson: the lesson lets go of what it holds without finishing, and every flight after
// it starts free.
struct MidLessonCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* Name;
    // Index in the default sequence, given to SkipTo.
    int Lesson;
    std::function<void(SpawnDroneManager*, SettingsManager*)> Held;      // while flying the lesson
    std::function<void(SpawnDroneManager*, SettingsManager*)> Released;  // once the map is gone
};

class LeavingMidLessonTest : public TrainingFlightTest,
                             public ::testing::WithParamInterface<MidLessonCase> {};

TEST_P(LeavingMidLessonTest, ReleasesLocksFreezesAndRates) {
    const MidLessonCase& c = GetParam();
    StartTraining();
    SkipTo(c.Lesson);
    TrainingBase* lesson = Training->CurrentTraining();
    int finishes = 0;
    lesson->OnTrainingFinish.Add(&finishes, [&] { ++finishes; });
    Proceed();
    Frames(30);
    c.Held(Spawner, Settings);
    EXPECT_NE(Body()->Constraints(), 0);
    EXPECT_FALSE(Settings->RateSettings().CompareTo(PilotRates));
    int locksAtTeardown = -1;
    TrackGeneratorController::OnTrackPreDestroyed.Add(&locksAtTeardown, [&] {
        if (Body()) locksAtTeardown = Body()->Constraints();
    });

    LeaveThroughThePauseMenu();
    TrackGeneratorController::OnTrackPreDestroyed.Remove(&locksAtTeardown);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(locksAtTeardown, 0);
    EXPECT_EQ(Training->CurrentTrainingIndex(), -1);
    EXPECT_EQ(Training->CurrentTraining(), nullptr);
    c.Released(Spawner, Settings);
    EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
    std::string file;
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), file));
    EXPECT_EQ(file, PilotRatesFile);
    EXPECT_FLOAT_EQ(
        RatesManager::Instance()->MaxPitchValue(),
        RatesManager::CalculateRateBetaFlight(RatesManager::DELIMITER, PilotRates.PitchRate.RCRate,
                                              PilotRates.PitchRate.SuperRate, PilotRates.PitchRate.RCExpo));
    // The sticks are the pilot's again, and so is the arm switch.
    Left->Set(0.2f, 0.5f);
    Right->Set(-0.4f, 0.6f);
    Frames(1);
    EXPECT_FLOAT_EQ(Sticks->Throttle(), 1750);
    EXPECT_FLOAT_EQ(Sticks->Yaw(), 100);
    EXPECT_FLOAT_EQ(Sticks->Roll(), -200);
    EXPECT_FLOAT_EQ(Sticks->Pitch(), 300);
    ASSERT_TRUE(Sticks->Armed());
    Sticks->SetArmedStatus(false, false);
    EXPECT_FALSE(Sticks->Armed());
}

// Each lesson here holds a different extra state besides its locks and rates: auto flip off, auto
// flip reversed, or the flight mode set to 1. A lesson that changes some other setting needs a
// case of its own.
INSTANTIATE_TEST_SUITE_P(
    Lessons, LeavingMidLessonTest,
    ::testing::Values(
        MidLessonCase{"Pitch", PITCH,
                      [](SpawnDroneManager* s, SettingsManager*) { EXPECT_FALSE(s->IsAutoFlipOn()); },
                      [](SpawnDroneManager* s, SettingsManager*) { EXPECT_TRUE(s->IsAutoFlipOn()); }},
        MidLessonCase{"PitchThrottle", PITCH_THROTTLE,
                      [](SpawnDroneManager* s, SettingsManager*) { EXPECT_TRUE(s->IsAutoFlipReversed()); },
                      [](SpawnDroneManager* s, SettingsManager*) { EXPECT_FALSE(s->IsAutoFlipReversed()); }},
        MidLessonCase{
            "RollThrottle", ROLL_THROTTLE,
            [](SpawnDroneManager*, SettingsManager* s) { EXPECT_EQ(s->DroneSettings().FlightMode, 1); },
            [](SpawnDroneManager*, SettingsManager* s) { EXPECT_EQ(s->DroneSettings().FlightMode, 0); }}),
    [](const ::testing::TestParamInfo<MidLessonCase>& info) { return std::string(info.param.Name); });

TEST_F(TrainingFlightTest, TrainingFliesTheBeginnerRatesWithoutTouchingThePilotsFile) {
    int changes = 0;
    TrainingManager::OnRateSettingsChanged.Add(&changes, [&] { ++changes; });
    StartTraining();
    const RateSettings& beginner = Settings->RateProfiles().front();
    ASSERT_EQ(beginner.RateProfile, RateSettings::BEGINNER_PROFILE);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Training->AreTrainingRatesApplied());
    EXPECT_TRUE(Settings->RateSettings().CompareTo(beginner));
    EXPECT_FLOAT_EQ(
        RatesManager::Instance()->MaxPitchValue(),
        RatesManager::CalculateRateBetaFlight(RatesManager::DELIMITER, beginner.PitchRate.RCRate,
                                              beginner.PitchRate.SuperRate, beginner.PitchRate.RCExpo));
    std::string file;
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), file));
    EXPECT_EQ(file, PilotRatesFile);

    // Applying settings during training (from the pause menu) saves the other files, not the training rates.
    RateSettings edited = Settings->UnapliedRateSettings();
    edited.PitchRate.RCRate = 1.9f;
    Settings->SetUnapliedRateSettings(edited);
    Settings->ApplySettings();
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), file));
    EXPECT_EQ(file, PilotRatesFile);
    EXPECT_FLOAT_EQ(Settings->RateProfiles().front().PitchRate.RCRate, beginner.PitchRate.RCRate);

    LeaveThroughThePauseMenu();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Training->AreTrainingRatesApplied());
    EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), file));
    EXPECT_EQ(file, PilotRatesFile);
    TrainingManager::OnRateSettingsChanged.Remove(&changes);
}

// A free flight on the same map goes straight to the game screen, and neither its start nor its
// end may touch the rates.
TEST_F(TrainingFlightTest, AFreeFlightLeavesTrainingIdle) {
    Tracks->OnMapChosenCallback(*Loader->Maps().Find(SceneNames::STADIUM));
    Tracks->OnTrackSelectedCallback(NimbrelPaths::GetTrackDataTracksDirectoryPath() +
                                    "/Stadium/Stadium Free Flight.json");
    RunWhile(
        [&] { return Menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || Menu->IsTransitionInProgress(); });
    EXPECT_EQ(Training->CurrentTrainingIndex(), -1);
    EXPECT_FALSE(Training->AreTrainingRatesApplied());
    EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
    LeaveThroughThePauseMenu();
    // Leaving must also do no harm when there are no swapped rates to give back.
    EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
}

// Starting to fly while the drone is still being placed must not cost the lesson its locks when
// the placement ends.
TEST_F(TrainingFlightTest, AProceedBeforeTheDroneIsParkedKeepsTheLessonsLocks) {
    StartTraining();
    SkipTo(ARM);
    // Ends the lesson directly and starts the next one in the same call, so its placement has only
    // just begun.
    Training->CurrentTraining()->ChangeTrainingState(TrainingState::DESTROY);
    // The throttle lesson's intro placement runs; Proceed comes before it has ended.
    auto* throttle = Lesson<ThrottleTraining>();
    ASSERT_NE(throttle, nullptr);
    // If the placement were already over, the rest would pass without testing the overlap.
    ASSERT_TRUE(Spawner->IsRepositioning());
    // Raised directly, with no frame run since the lesson began.
    TrainingMenuView::OnProceedClicked.Invoke();
    EXPECT_EQ(throttle->State(), TrainingState::PILOT);
    RunWhile([&] { return Spawner->IsRepositioning(); });
    // Some frames after the placement, so that a late change to the constraints would show up.
    Frames(30);
    EXPECT_EQ(Body()->Constraints(), ThrottleTraining::LOCKS);
}

// An ended lesson still exists until the frame is over and can still be called. Such calls must
// change nothing for its successor.
TEST_F(TrainingFlightTest, AnEndedLessonActsOnNothingMore) {
    StartTraining();
    auto* basics = Lesson<BasicsTraining>();
    // All within one frame: the ended lesson's object lasts until the frame's end.
    TrainingMenuView::OnProceedClicked.Invoke();
    auto* arm = Lesson<ArmTraining>();
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(basics->State(), TrainingState::DESTROY);
    // A second press reaching the ended lesson (Return and a click in one frame) must not free the new
    // lesson's frozen inputs or end it.
    basics->OnProceedButtonClicked();
    basics->ChangeTrainingState(TrainingState::DESTROY);
    Left->Set(0, 1);
    // This frame destroys the ended lesson, so its pointer must not be used from here on.
    Frames(1);
    // The stick is fully up, yet the throttle reads its lowest value, which shows that the new
    // lesson's inputs are still frozen.
    EXPECT_FLOAT_EQ(Sticks->Throttle(), 1000);
    EXPECT_EQ(Training->CurrentTraining(), arm);
    EXPECT_EQ(arm->State(), TrainingState::INTRO);
}

// Entries that cannot give a lesson are passed over but still take up an index: with two of them
// ahead of the real lesson, training begins at 2. With no entries it stays at -1 and the rates are
// not swapped.
TEST_F(TrainingFlightTest, BrokenOrEmptySequencesNeverStartAMissingLesson) {
    struct Case {
        const char* Name;
        std::vector<std::string> Sequence;
        int FirstIndex;  // -1: no training begins
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"a template that is missing and one without a lesson",
         {"No Such Lesson", "Training Picture Drone Basics", "Lesson Next Steps"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the map is chosen, because the sequence is read when training begins.
        Training->SetTrainingSequence(c.Sequence);
        Tracks->OnMapChosenCallback(*Loader->Maps().Find(SceneNames::STADIUM));
        Tracks->OnTrainingTrackSelectedCallback();
        // Either screen ends the wait: the game screen when no lesson starts, the training panel
        // when one does.
        RunWhile([&] {
            return Menu->IsTransitionInProgress() ||
                   (Menu->CurrentMenuUIState() != S::IN_GAME_SCREEN &&
                    Menu->CurrentMenuUIState() != S::TRAINING_IN_GAME_MENU_SCREEN);
        });
        EXPECT_EQ(Training->CurrentTrainingIndex(), c.FirstIndex);
        EXPECT_EQ(Training->AreTrainingRatesApplied(), c.FirstIndex >= 0);
        if (c.FirstIndex >= 0) {
            ASSERT_NE(Lesson<NextStepsTraining>(), nullptr);
            Proceed();  // the only lesson left: its end leaves the map
            RunWhile(
                [&] {
                    return Menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN ||
                           Menu->IsTransitionInProgress();
                },
                900);
        } else {
            // With no lesson there is nothing to end the flight, so the test has to leave by
            // itself.
            LeaveThroughThePauseMenu();
        }
        EXPECT_EQ(Training->CurrentTrainingIndex(), -1);
        EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
    }
}

// However the flight screen comes back during an intro (Resume in the pause menu, or a request straight from
// the panel as a closed message window makes), the lesson's panel follows, and Proceed still starts it.
TEST_F(TrainingFlightTest, EnteringTheFlightDuringAnIntroBringsThePanelBack) {
    for (float dt : FRAME_TIMES) {
        SCOPED_TRACE(dt);
        FrameTime = dt;
        auto* arm = StartTrainingAt<ArmTraining>(ARM);
        for (bool throughThePauseMenu : {true, false}) {
            SCOPED_TRACE(throughThePauseMenu ? "Resume" : "from the panel");
            if (throughThePauseMenu) GoTo(S::IN_GAME_MENU_SCREEN);
            GoTo(S::IN_GAME_SCREEN);
            AwaitPanel();
            EXPECT_EQ(Menu->CurrentMenuUIState(), S::TRAINING_IN_GAME_MENU_SCREEN);
            EXPECT_EQ(arm->State(), TrainingState::INTRO);
        }
        Proceed();
        EXPECT_EQ(arm->State(), TrainingState::PILOT);
        EXPECT_EQ(Menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
        // In flight, entering the flight again brings no panel; going back from the pause menu to the panel
        // (as the back table does when the panel was among the last screens) brings the flight back, since
        // the panel's Proceed does nothing now.
        GoTo(S::IN_GAME_MENU_SCREEN);
        GoTo(S::IN_GAME_SCREEN);
        Frames(30);
        EXPECT_EQ(Menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
        GoTo(S::IN_GAME_MENU_SCREEN);
        Menu->ChangeMenuUIState(S::TRAINING_IN_GAME_MENU_SCREEN);
        RunWhile([&] {
            return Menu->CurrentMenuUIState() != S::IN_GAME_SCREEN || Menu->IsTransitionInProgress();
        });
        EXPECT_EQ(arm->State(), TrainingState::PILOT);
        LeaveThroughThePauseMenu();
    }
}

// A Proceed that lands while the panel is still fading in: the flight screen follows once the fade is over.
TEST_F(TrainingFlightTest, AProceedDuringAFadeShowsTheFlightOnceTheFadeIsOver) {
    for (float dt : FRAME_TIMES) {
        SCOPED_TRACE(dt);
        FrameTime = dt;
        auto* arm = StartTrainingAt<ArmTraining>(ARM);
        GoTo(S::IN_GAME_MENU_SCREEN);
        Menu->ChangeMenuUIState(S::TRAINING_IN_GAME_MENU_SCREEN);
        ASSERT_TRUE(Menu->IsTransitionInProgress());
        TrainingMenuView::OnProceedClicked.Invoke();
        EXPECT_EQ(arm->State(), TrainingState::PILOT);
        RunWhile([&] { return Menu->IsTransitionInProgress(); });
        Frames(2, dt);
        RunWhile([&] { return Menu->IsTransitionInProgress(); });
        EXPECT_EQ(Menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
        EXPECT_FALSE(ApplicationManager::Instance()->IsPaused());
        LeaveThroughThePauseMenu();
    }
}

// The pilot flies Horizon with rates of their own. Whatever writes the settings files during training (an
// apply from the pause menu, a lesson forcing a mode), they hold the pilot's rates and mode, so a kill at
// any moment loses nothing; leaving training flies the pilot's mode again.
TEST_F(TrainingFlightTest, ThePilotsFilesKeepTheirRatesAndFlightModeThroughoutTraining) {
    Sticks->UpdateFlightModeAndRaiseEvent(HORIZON, false);
    ASSERT_EQ(FlightModeInFile(), HORIZON);
    int heardMode = -1;
    JoystickManager::OnFlightModeChanged.Add(&heardMode, [&](int mode) { heardMode = mode; });
    StartTraining();
    EXPECT_EQ(Settings->DroneSettings().FlightMode, ACRO) << "the lessons fly Acro";
    auto filesArePilots = [&] {
        std::string rates;
        // An apply's saves are queued: read what they leave on disk.
        if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
        ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), rates));
        EXPECT_EQ(rates, PilotRatesFile);
        EXPECT_EQ(FlightModeInFile(), HORIZON);
    };
    // What an apply writes, file by file.
    Settings->UpdateRateSettingsJSONFile();
    Settings->UpdateDroneSettingsJSONFile();
    filesArePilots();
    Settings->ApplySettings();
    filesArePilots();
    SkipTo(ROLL_THROTTLE);
    Proceed();
    EXPECT_EQ(Settings->DroneSettings().FlightMode, ANGLE);
    filesArePilots();

    LeaveThroughThePauseMenu();
    EXPECT_EQ(Settings->DroneSettings().FlightMode, HORIZON);
    EXPECT_EQ(heardMode, HORIZON) << "the display and the drone hear of it";
    filesArePilots();
    // Free of training, the files follow the pilot again.
    Sticks->UpdateFlightModeAndRaiseEvent(ANGLE, false);
    EXPECT_EQ(FlightModeInFile(), ANGLE);
    JoystickManager::OnFlightModeChanged.Remove(&heardMode);
}

// The two lessons whose test runs on while the flight is paused: the paused drone is held still, so it is
// moved by hand here, and the lesson counts what it did.
struct PausedLessonCase {
    const char* Name;
    int Lesson;
    std::function<void(Rigidbody*, Vector3 start, int step)> Move;  // 36 steps
    std::function<bool(TrainingBase*)> Counted;
};

class PausedLessonTest : public TrainingFlightTest, public ::testing::WithParamInterface<PausedLessonCase> {};

TEST_P(PausedLessonTest, KeepsTestingWhilePaused) {
    const PausedLessonCase& c = GetParam();
    for (float dt : FRAME_TIMES) {
        SCOPED_TRACE(dt);
        FrameTime = dt;
        StartTraining();
        SkipTo(c.Lesson);
        TrainingBase* lesson = Training->CurrentTraining();
        Proceed();
        Frames(30, dt);
        GoTo(S::IN_GAME_MENU_SCREEN);
        ASSERT_TRUE(ApplicationManager::Instance()->IsPaused());
        ASSERT_FALSE(c.Counted(lesson));
        const Vector3 start = Body()->Position();
        for (int step = 0; step <= 36; ++step) {
            c.Move(Body(), start, step);
            Frames(1, dt);
        }
        EXPECT_TRUE(c.Counted(lesson));
        EXPECT_EQ(Training->CurrentTraining(), lesson);
        GoTo(S::IN_GAME_SCREEN);
        LeaveThroughThePauseMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, PausedLessonTest,
    ::testing::Values(
        PausedLessonCase{"RollThrottle", ROLL_THROTTLE,
                         [](Rigidbody* body, Vector3 start, int step) {
                             body->SetPosition(start - Vector3(0, 0, 1.6f * static_cast<float>(step)));
                         },
                         [](TrainingBase* l) { return static_cast<RollThrottleTraining*>(l)->RightSide(); }},
        PausedLessonCase{"YawThrottle", YAW_THROTTLE,
                         [](Rigidbody* body, Vector3, int step) {
                             body->SetRotation(Quaternion::Euler(0, 10.0f * static_cast<float>(step), 0));
                         },
                         [](TrainingBase* l) { return static_cast<YawThrottleTraining*>(l)->RightTurn(); }}),
    [](const ::testing::TestParamInfo<PausedLessonCase>& info) { return std::string(info.param.Name); });

// "Wrong way" only once the drone has flown back: lifting off after the flips of the lesson before, with the
// pitch stick centred, it drifts back a little, at any frame rate, and that shows nothing.
TEST_F(TrainingFlightTest, WrongWayWaitsUntilTheDroneHasFlownBack) {
    for (float dt : FRAME_TIMES) {
        SCOPED_TRACE(dt);
        FrameTime = dt;
        StartTraining();
        SkipTo(PITCH);
        auto* pitch = Lesson<PitchTraining>();
        Proceed();
        for (float t = 0; t < 20 && Training->CurrentTraining() == pitch; t += dt) {
            Right->Set(0, pitch->FrontFlip() ? -1.0f : 1.0f);
            Frames(1, dt);
        }
        ASSERT_NE(Training->CurrentTraining(), pitch);
        Right->Set(0, 0);
        AwaitPanel();
        auto* lesson = Lesson<PitchThrottleTraining>();
        ASSERT_NE(lesson, nullptr);
        int wrongWay = 0;
        TrainingBase::SetActiveTrainingCorrection.Add(&wrongWay, [&](bool on) { wrongWay += on ? 1 : 0; });
        Proceed();
        for (float t = 0; t < 1.5f; t += dt) {
            HoldHeight(4, -0.3f);
            Frames(1, dt);
        }
        EXPECT_EQ(wrongWay, 0) << "x " << Body()->Position().x - lesson->TrackingPosition();
        // Flown back on purpose, it shows.
        Right->Set(0, -0.4f);
        for (float t = 0; t < 4 && wrongWay == 0; t += dt) {
            HoldHeight(4, -0.3f);
            Frames(1, dt);
        }
        TrainingBase::SetActiveTrainingCorrection.Remove(&wrongWay);
        EXPECT_GT(wrongWay, 0);
        Right->Set(0, 0);
        LeaveThroughThePauseMenu();
    }
}

}  // namespace

namespace {

// With a radio connected (its ready-made calibration applies by name), Proceed with the throttle stick up
// warns and stays in the intro; lowered, it starts the flying.
TEST_F(TrainingFlightTest, ProceedWithTheThrottleUpShowsTheWarning) {
    Input::SetPhysicalControllersIgnored(true);
    struct Restore {
        ~Restore() { Input::SetPhysicalControllersIgnored(false); }
    } restore;
    VirtualController radio(
        {.Name = "FrSky Taranis Joystick", .VendorId = 0x0483, .ProductId = 0x5710, .AxisCount = 8});
    constexpr int THROTTLE_AXIS = 2;
    radio.SetAxis(THROTTLE_AXIS, -1);
    RunWhile([&] { return !InputManager::Instance()->IsAnyJoystickConnected(); });
    Frames(2);
    ASSERT_TRUE(Settings->JoystickSettings().IsCalibrated);
    auto* arm = StartTrainingAt<ArmTraining>(ARM);
    int shown = 0;
    MessageWindowManager::OnMessageWindowShown.Add(&shown, [&] { ++shown; });

    radio.SetAxis(THROTTLE_AXIS, -0.5f);  // a quarter of the travel
    Frames(1);
    // The window announcing the ready-made calibration may still be up; the warning then waits behind it.
    MessageWindowManager* windows = MessageWindowManager::Instance();
    const size_t queued = windows->QueuedCount();
    TrainingMenuView::OnProceedClicked.Invoke();
    EXPECT_EQ(arm->State(), TrainingState::INTRO);
    RunWhile([&] { return shown == 0 && windows->QueuedCount() == queued; }, 60);

    radio.SetAxis(THROTTLE_AXIS, -1);
    Frames(1);
    TrainingMenuView::OnProceedClicked.Invoke();
    EXPECT_EQ(arm->State(), TrainingState::PILOT);
    EXPECT_EQ(shown + static_cast<int>(windows->QueuedCount() - queued), 1);
    MessageWindowManager::OnMessageWindowShown.Remove(&shown);
}

}  // namespace

namespace {

// The race as the last lesson: its end leaves the map, and the routine that would put the training track back
// starts no load that the end of the flight would have to tear down.
TEST_F(TrainingFlightTest, TheRaceAsTheLastLessonLeavesWithoutReloadingTheTrainingTrack) {
    // With a single entry, the end of the race is also the end of the training.
    Training->SetTrainingSequence({"Lesson Race Track"});
    StartTraining();
    ASSERT_NE(Lesson<RaceTrackTraining>(), nullptr);
    Proceed();
    // The second generated track is the race map; the drone must also be in place before the race
    // can end.
    RunWhile([&] { return Generated.size() < 2 || Spawner->IsRepositioning(); });
    LogCapture log;
    // Raises the finish directly, so no lap has to be flown.
    Tracks->TrackLapController()->OnRaceFinished.Invoke();
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::UNLOADING_SCENE_SCREEN);
    RunWhile(
        [&] { return Menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || Menu->IsTransitionInProgress(); },
        900);
    // Gives a late reload time to start before the checks.
    Frames(30);
    const std::vector<std::string> loads{"Training", "Training Race Map"};
    // A reload would add a third entry, \"Training\", at the end.
    EXPECT_EQ(Generated, loads);
    EXPECT_FALSE(Tracks->TrackGeneratorController()->IsLoading());
    EXPECT_EQ(Tracks->TrackGeneratorController()->TrackData(), nullptr);
    EXPECT_FALSE(log.Contains("Can't destroy track"));
    EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
}

}  // namespace
