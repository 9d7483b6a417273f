#pragma once
// The application's scenes from the menu on, with the settings verified, the published data package and a
// scripted pilot on the on-screen sticks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/Content.h"
#include "content/ContentNames.h"
#include "controls/JoystickManager.h"
#include "controls/MobileJoystick.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/NimbrelPaths.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "core/settings/SettingsFile.h"
#include "drone/SpawnDroneManager.h"
#include "engine/io/FileSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "race/TrackGeneratorController.h"
#include "race/TrackLapController.h"
#include "race/TrackManager.h"
#include "screens/TrainingMenuView.h"
#include "support/DataPackageCopy.h"
#include "support/EngineFixture.h"
#include "support/StartUpHold.h"
#include "support/TestPromoList.h"
#include "training/TrainingBase.h"
#include "training/TrainingManager.h"

namespace nimbrel::testing {

class ScriptedStick : public MobileJoystick {
public:
    void Set(float horizontal, float vertical) {
        _scriptedHorizontal = horizontal;
        _scriptedVertical = vertical;
    }
    float Horizontal() const override { return _scriptedHorizontal; }
    float Vertical() const override { return _scriptedVertical; }

private:
    float _scriptedHorizontal = 0;
    float _scriptedVertical = 0;
};

class TrainingFlightTest : public EngineTest {
protected:
    using S = MenuUIState;

    void SetUp() override {
        EngineTest::SetUp();
        // The pilot's own rates: numbers of no preset.
        PilotRates.RateProfile = RateSettings::CUSTOM_PROFILE;
        PilotRates.PitchRate = DroneRates(1.15f, 0.66f, 0.05f);
        PilotRates.RollRate = DroneRates(1.1f, 0.64f, 0.1f);
        PilotRates.YawRate = DroneRates(0.95f, 0.6f, 0.0f);
        PilotRates.ThrottleRate = DroneRates(1.0f, 0.4f, 0.0f);
        FileSystem::CreateDirectories(FileSystem::GetDirectoryName(NimbrelPaths::GetRateSettingsFilePath()));
        ASSERT_TRUE(WriteSettingsFile(NimbrelPaths::GetRateSettingsFilePath(), PilotRates));

        RegisterContent({.Promo = ServeTestPromoList()});
        SceneManager::LoadSceneAsync(SceneNames::SPLASH);
        Frames(1);
        HoldStartUp();
        Menu = MenuUIManager::Instance();
        Loader = SceneLoadManager::Instance();
        ASSERT_NE(Menu, nullptr);
        Loader->LoadScene(SceneNames::BACKGROUND, LoadSceneMode::ADDITIVE,
                          [&] { Loader->LoadScene(SceneNames::MENU, LoadSceneMode::ADDITIVE); });
        RunWhile([&] { return !SceneManager::GetSceneByName(SceneNames::MENU) || Loader->IsSceneLoading(); });
        Settings = SettingsManager::Instance();
        Training = TrainingManager::Instance();
        Sticks = JoystickManager::Instance();
        Spawner = SpawnDroneManager::Instance();
        ASSERT_TRUE(Settings && Training && Sticks && Spawner);
        Settings->VerifyFiles();
        RunWhile([&] { return !Settings->IsVerified(); });
        ASSERT_TRUE(Settings->RateSettings().CompareTo(PilotRates));
        // An apply's saves are queued: read what they leave on disk.
        if (SettingsManager* queued = SettingsManager::Instance()) queued->WaitForFileWrites();
        ASSERT_TRUE(FileSystem::ReadAllText(NimbrelPaths::GetRateSettingsFilePath(), PilotRatesFile));

        GameObject* holder = GameObject::Create("Touch Sticks");
        Left = holder->AddComponent<ScriptedStick>();
        Right = holder->AddComponent<ScriptedStick>();
        Left->Set(0, -1);
        Sticks->SetOnScreenSticks(holder, Left, Right);

        Tracks = TrackManager::Instance();
        ASSERT_NE(Tracks, nullptr);
        TrackGeneratorController::OnTrackGenerated.Add(this,
                                                       [this] { Generated.push_back(Tracks->TrackName()); });
        GoTo(S::MAIN_MENU_SCREEN);
    }
    void TearDown() override {
        TrackGeneratorController::OnTrackGenerated.Remove(this);
        EngineTest::TearDown();
    }

    // Requests a state and runs until its fades are over.
    void GoTo(S state) {
        Menu->ChangeMenuUIState(state);
        EXPECT_EQ(Menu->CurrentMenuUIState(), state);
        RunWhile([&] { return Menu->IsTransitionInProgress(); });
    }
    // Frames while a track file is read on its worker do not count against the limit: the worker runs on the
    // machine's own time (bounded on the wall clock instead).
    void RunWhile(const std::function<bool()>& busy, int limit = 600) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < limit && busy();) {
            Frames(1, FrameTime);
            TrackGeneratorController* generator = Tracks ? Tracks->TrackGeneratorController() : nullptr;
            if (generator && generator->IsLoading() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            ++i;
        }
        EXPECT_FALSE(busy());
    }
    // Flies with `pilot` setting the sticks before every frame until `done`; false when it never came.
    bool Fly(const std::function<void()>& pilot, const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / FrameTime);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            pilot();
            Frames(1, FrameTime);
        }
        return done();
    }

    // From the main menu into the training, as the Training button does, up to the first lesson's panel.
    void StartTraining() {
        Tracks->OnMapChosenCallback(*Loader->Maps().Find(SceneNames::STADIUM));
        Tracks->OnTrainingTrackSelectedCallback();
        AwaitPanel();
        ASSERT_EQ(Training->CurrentTrainingIndex(), 0);
    }
    // The lesson panel is up, the drone is parked and Proceed can be pressed.
    void AwaitPanel() {
        RunWhile([&] {
            return Menu->CurrentMenuUIState() != S::TRAINING_IN_GAME_MENU_SCREEN ||
                   Menu->IsTransitionInProgress() || Spawner->IsRepositioning();
        });
    }
    void Proceed() {
        TrainingMenuView::OnProceedClicked.Invoke();
        RunWhile([&] { return Menu->IsTransitionInProgress() || Spawner->IsRepositioning(); });
    }
    // Ends the current lesson from its intro, the way a text lesson's Proceed does, until lesson `index`
    // runs.
    void SkipTo(int index) {
        while (Training->CurrentTrainingIndex() < index && Training->CurrentTraining()) {
            AwaitPanel();
            Training->CurrentTraining()->ChangeTrainingState(TrainingState::DESTROY);
        }
        AwaitPanel();
        ASSERT_EQ(Training->CurrentTrainingIndex(), index);
    }
    // From the main menu up to lesson `index`'s panel, the lesson as a T.
    template <class T>
    T* StartTrainingAt(int index) {
        StartTraining();
        SkipTo(index);
        return Lesson<T>();
    }
    // From flying through the pause menu back to the main menu.
    void LeaveThroughThePauseMenu() {
        GoTo(S::IN_GAME_MENU_SCREEN);
        GoTo(S::UNLOADING_SCENE_SCREEN);
        RunWhile(
            [&] {
                return Menu->CurrentMenuUIState() != S::MAIN_MENU_SCREEN || Menu->IsTransitionInProgress();
            },
            900);
    }
    template <class T>
    T* Lesson() const {
        return dynamic_cast<T*>(Training->CurrentTraining());
    }
    Rigidbody* Body() const {
        GameObject* drone = Spawner->DroneInstance();
        return drone ? drone->GetComponent<Rigidbody>() : nullptr;
    }

    // Holds the height `target` with the throttle stick; `hover` is the stick that about holds the drone.
    void HoldHeight(float target, float hover = -0.35f) {
        Rigidbody* body = Body();
        const float error = target - body->Position().y;
        const float v = body->Velocity().y;
        Left->Set(YawStick, std::clamp(hover + 0.08f * error - 0.12f * v, -1.0f, 1.0f));
    }

    DataPackageCopy Data;
    TrackManager* Tracks = nullptr;
    // The name of every track generated, in order.
    std::vector<std::string> Generated;
    RateSettings PilotRates;
    std::string PilotRatesFile;
    MenuUIManager* Menu = nullptr;
    SceneLoadManager* Loader = nullptr;
    SettingsManager* Settings = nullptr;
    TrainingManager* Training = nullptr;
    JoystickManager* Sticks = nullptr;
    SpawnDroneManager* Spawner = nullptr;
    ScriptedStick* Left = nullptr;
    ScriptedStick* Right = nullptr;
    float YawStick = 0;
    // The frame time the helpers step with; tests that time or detect something set several in turn.
    float FrameTime = FRAME;
};

}  // namespace nimbrel::testing
