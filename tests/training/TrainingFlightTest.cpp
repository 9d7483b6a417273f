// The whole training flown headless by a scripted pilot on the Stadium training track.
#include <gtest/gtest.h>

#include "race/RaceFixture.h"
#include "training/ArmTraining.h"
#include "training/BasicsTraining.h"
#include "training/FlightModesTraining.h"
#include "training/NextStepsTraining.h"
#include "training/PitchThrottleTraining.h"
#include "training/PitchTraining.h"
#include "training/RaceTrackTraining.h"
#include "training/RollThrottleTraining.h"
#include "training/RollTraining.h"
#include "training/ThrottleTraining.h"
#include "training/TrainingFlightFixture.h"
#include "training/YawThrottleTraining.h"
#include "training/YawTraining.h"

using namespace nimbrel;
using namespace nimbrel::testing;

namespace {

// Signed degrees of a Euler component.
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

TEST_F(TrainingFlightTest, AScriptedPilotPassesEveryLessonInOrder) {
    // The pilot flies Horizon; the lessons fly the modes they teach, and training gives Horizon back.
    constexpr int HORIZON = 2;
    Sticks->UpdateFlightModeAndRaiseEvent(HORIZON, false);
    StartTraining();
    auto index = [&] { return Training->CurrentTrainingIndex(); };
    auto next = [&](int i) { return [&, i] { return index() != i; }; };
    auto idle = [&] {
        Left->Set(0, -1);
        Right->Set(0, 0);
    };

    // 0: the basics are read and left.
    ASSERT_NE(Lesson<BasicsTraining>(), nullptr);
    Proceed();
    // 1: arm and disarm with the switch.
    AwaitPanel();
    ASSERT_NE(Lesson<ArmTraining>(), nullptr);
    Proceed();
    EXPECT_EQ(Menu->CurrentMenuUIState(), S::IN_GAME_SCREEN);
    EXPECT_FALSE(Sticks->Armed());
    Sticks->SetArmedStatus(true, false);
    Frames(2);
    Sticks->SetArmedStatus(false, false);
    ASSERT_TRUE(Fly(idle, next(1), 1));
    // 2: hold the height band for ten seconds.
    AwaitPanel();
    ASSERT_NE(Lesson<ThrottleTraining>(), nullptr);
    EXPECT_TRUE(Sticks->Armed());
    Proceed();
    EXPECT_EQ(Body()->Constraints(), ThrottleTraining::LOCKS);
    ASSERT_TRUE(Fly([&] { HoldHeight(12); }, next(2), 25)) << "height " << Body()->Position().y;
    // 3: a right turn, then a left turn, held in place.
    AwaitPanel();
    auto* yaw = Lesson<YawTraining>();
    ASSERT_NE(yaw, nullptr);
    Proceed();
    ASSERT_TRUE(Fly([&] { Left->Set(yaw->RightTurn() ? -1.0f : 1.0f, -1); }, next(3), 20))
        << "right " << yaw->RightTurn();
    // 4: the same turns while holding the height.
    AwaitPanel();
    auto* yawThrottle = Lesson<YawThrottleTraining>();
    ASSERT_NE(yawThrottle, nullptr);
    Proceed();
    EXPECT_EQ(Body()->Constraints(), YawThrottleTraining::LOCKS);
    ASSERT_TRUE(Fly(
        [&] {
            YawStick = yawThrottle->RightTurn() ? -0.6f : 0.6f;
            HoldHeight(3);
        },
        next(4), 30))
        << "right " << yawThrottle->RightTurn();
    YawStick = 0;
    // 5: a front flip, then a back flip.
    AwaitPanel();
    auto* pitch = Lesson<PitchTraining>();
    ASSERT_NE(pitch, nullptr);
    Proceed();
    EXPECT_FALSE(Spawner->IsAutoFlipOn());
    ASSERT_TRUE(Fly([&] { Right->Set(0, pitch->FrontFlip() ? -1.0f : 1.0f); }, next(5), 20))
        << "front " << pitch->FrontFlip();
    EXPECT_TRUE(Spawner->IsAutoFlipOn());
    // 6: 125 units forward, nose down a little, holding the height.
    AwaitPanel();
    ASSERT_NE(Lesson<PitchThrottleTraining>(), nullptr);
    Proceed();
    EXPECT_TRUE(Spawner->IsAutoFlipReversed());
    ASSERT_TRUE(Fly(
        [&] {
            Rigidbody* body = Body();
            const float noseDown = Signed(body->Rotation().EulerAngles().x);
            Right->Set(0, std::clamp(0.02f * (25.0f - noseDown), -1.0f, 1.0f));
            HoldHeight(4, -0.3f);
        },
        next(6), 40))
        << "x " << Body()->Position().x;
    EXPECT_FALSE(Spawner->IsAutoFlipReversed());
    // 7: a right roll, then a left roll.
    AwaitPanel();
    auto* roll = Lesson<RollTraining>();
    ASSERT_NE(roll, nullptr);
    Proceed();
    ASSERT_TRUE(Fly([&] { Right->Set(roll->RightRoll() ? -1.0f : 1.0f, 0); }, next(7), 20))
        << "right " << roll->RightRoll();
    // 8: 50 units to the right of the start, then 50 to its left, in Angle mode.
    AwaitPanel();
    auto* rollThrottle = Lesson<RollThrottleTraining>();
    ASSERT_NE(rollThrottle, nullptr);
    Proceed();
    EXPECT_EQ(Settings->DroneSettings().FlightMode, 1);
    ASSERT_TRUE(Fly(
        [&] {
            Right->Set(rollThrottle->RightSide() ? -0.5f : 0.5f, 0);
            HoldHeight(4, -0.3f);
        },
        next(8), 60))
        << "z " << Body()->Position().z;
    EXPECT_EQ(Settings->DroneSettings().FlightMode, 0);
    // 9: thirty seconds in each flight mode, sitting on the ground.
    AwaitPanel();
    auto* modes = Lesson<FlightModesTraining>();
    ASSERT_NE(modes, nullptr);
    // Each mode the lesson forces, with the seconds flown until then.
    std::vector<std::pair<int, float>> forced;
    float flown = 0;
    JoystickManager::OnFlightModeChanged.Add(&forced, [&](int mode) {
        if (Training->CurrentTraining() == modes) forced.emplace_back(mode, flown);
    });
    Proceed();
    ASSERT_TRUE(Fly(
        [&] {
            idle();
            flown += FRAME;
        },
        next(9), 95));
    JoystickManager::OnFlightModeChanged.Remove(&forced);
    ASSERT_EQ(forced.size(), 4u);
    const int order[] = {0, 1, 2, 0};  // Acro, then Angle, then Horizon, and Acro again at the end
    for (size_t i = 0; i < forced.size(); ++i) {
        EXPECT_EQ(forced[i].first, order[i]) << i;
        EXPECT_NEAR(forced[i].second, 30.0f * static_cast<float>(i), 0.5f) << i;
    }
    EXPECT_EQ(Settings->DroneSettings().FlightMode, 0);
    // 10: the race track replaces the training track; the race flown along its racing line ends the lesson.
    AwaitPanel();
    ASSERT_NE(Lesson<RaceTrackTraining>(), nullptr);
    Proceed();
    RunWhile([&] { return Generated.size() < 2 || Spawner->IsRepositioning(); });
    EXPECT_EQ(Tracks->TrackName(), RaceTrackTraining::RACE_TRACK_NAME);
    TrackGeneratorController* generator = Tracks->TrackGeneratorController();
    ASSERT_NE(generator->RacingLinePath(), nullptr);
    auto* carrier = GameObject::Create("Race Pilot")->AddComponent<PathPilot>();
    carrier->Body = Body();
    carrier->Body->SetIsKinematic(true);
    carrier->Loop = generator->RacingLinePath();
    carrier->Distance = carrier->Loop->GetClosestDistanceAlongPath(
                            generator->TrackData()->TimerGateData.front().LocalPosition.ToVector3()) -
                        15.0;
    carrier->Speed = 15;
    const float raceSeconds =
        carrier->Loop->Length() * static_cast<float>(generator->TrackData()->LapCount) / 15;
    ASSERT_TRUE(Fly([] {}, next(10), raceSeconds + 10));
    carrier->Speed = 0;
    carrier->Body->SetIsKinematic(false);
    EXPECT_EQ(index(), 11);
    // 11: the closing text; Proceed leaves the map.
    AwaitPanel();
    ASSERT_NE(Lesson<NextStepsTraining>(), nullptr);
    Proceed();
    RunWhile(
        [&] { return Menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || Menu->IsTransitionInProgress(); },
        900);

    EXPECT_EQ(index(), -1);
    EXPECT_EQ(Training->CurrentTraining(), nullptr);
    // Never the training track again: the lessons after the race fly on the race track.
    const std::vector<std::string> loads{"Training", "Training Race Map"};
    EXPECT_EQ(Generated, loads);
    EXPECT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
    EXPECT_TRUE(Settings->UnapliedRateSettings().CompareTo(PilotRates));
    EXPECT_EQ(Settings->DroneSettings().FlightMode, HORIZON);
    std::string file;
    // An apply's saves are queued: read what they leave on disk.
    if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
    ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), file));
    EXPECT_EQ(file, PilotRatesFile);
}

}  // namespace
