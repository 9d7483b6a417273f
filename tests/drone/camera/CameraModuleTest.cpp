// The FPV camera part: tilt and field of view from the settings, the image effects switched from the applied
// settings or previewed from the edit copy, and the analogue-video amounts.
#include "core/ApplicationManager.h"
#include "core/SettingsManager.h"
#include "drone/DroneFixture.h"
#include "drone/camera/CameraVHSFilter.h"
#include "drone/camera/RDCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessing.h"
#include "engine/scene/Transform.h"

namespace nimbrel::testing {
namespace {

// SetUp builds the blur volume, the verified settings store and the application manager before the
// drone, so all three exist when the camera module comes up. Tests then change settings through
// Apply() or Edit() and compare Shown() with the effects they expect.
class CameraModuleTest : public DroneTest {
protected:
    void SetUp() override {
        DroneTest::SetUp();
        Blur = GameObject::Create("Volume")
                   ->AddComponent<PostProcessVolume>()
                   ->Profile()
                   ->AddSettings<MotionBlur>();
        Settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        Settings->VerifyFiles();
        // Verification may take several frames, so the loop grants up to 20 and stops early once
        // it succeeds. The assertion after it turns a timeout into a failure, and a fatal failure
        // here keeps the test body from running.
        for (int i = 0; i < 20 && !Settings->IsVerified(); ++i) Frames(1);
        ASSERT_TRUE(Settings->IsVerified());
        Application = GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        D = Spawn({0, 1, 0});
        Module = D.Root->GetComponentInChildren<CameraModule>(true);
        ASSERT_NE(Module, nullptr);
        ASSERT_TRUE(Module->IsUsable());
        // Uses up any switching passes still running after the spawn, so a test sees only the
        // switches it starts itself.
        Frames(CameraModule::SETTINGS_PASSES);
    }
    // Reports a menu transition, old state first and new state second, instead of setting a flag.
    // Resuming is the same pair swapped.
    void Pause(bool paused) {
        if (paused)
            Application->OnMenuUIStateChanged(MenuUIState::IN_GAME_SCREEN, MenuUIState::IN_GAME_MENU_SCREEN);
        else
            Application->OnMenuUIStateChanged(MenuUIState::IN_GAME_MENU_SCREEN, MenuUIState::IN_GAME_SCREEN);
    }
    // The defaulted comparison lets one EXPECT_EQ check all five switches. The member order must
    // match the braces in Shown() and in the tables.
    struct Effects {
        bool post, blur, fisheye, bars, vhs;
        bool operator==(const Effects&) const = default;
    };
    // Motion blur is a setting inside the volume's profile and is read with Active(); the other
    // four belong to the module and report Enabled().
    Effects Shown() const {
        return {Module->PostProc->Enabled(), Blur->Active(), Module->FisheyeComponent->Enabled(),
                Module->BarsComponents->Enabled(), Module->VhsComponent->Enabled()};
    }
    // The switches are ints, not bools, so a test can store a value such as 2. There are four
    // inputs for five effects because the fisheye amount drives both the fisheye and the bars.
    struct Choice {
        int post, blur;
        float fisheye;
        int noise;
    };
    // Sets just these four fields and leaves the rest of each record as it was. Taking references
    // lets Apply() fill the live records and Edit() fill its local copies.
    static void Write(Choice c, GeneralSettings& general, VideoSettings& video, DroneSettings& drone) {
        general.PostProcessing = c.post;
        general.CameraNoise = c.noise;
        video.MotionBlur = c.blur;
        drone.CameraFisheyeAmount = c.fisheye;
    }
    // Writes straight into the applied records and leaves the edit copy alone. The values go in
    // before the event, so whatever reacts to it already reads the new ones, and then the full run
    // of passes is waited out.
    void Apply(Choice c) {
        Write(c, Settings->GeneralSettings(), Settings->VideoSettings(), Settings->DroneSettings());
        SettingsManager::OnSettingsApplied.Invoke();
        Frames(CameraModule::SETTINGS_PASSES);
    }
    // Edits through the store's setters, so the change checks run as the settings screen runs them.
    void Edit(Choice c) {
        // These must be copies. Writing through the accessors would change the stored record
        // first, and the setters below would have no difference left to detect.
        GeneralSettings general = Settings->UnapliedGeneralSettings();
        VideoSettings video = Settings->UnapliedVideoSettings();
        DroneSettings drone = Settings->UnapliedDroneSettings();
        Write(c, general, video, drone);
        Settings->SetUnapliedGeneralSettings(general);
        Settings->SetUnapliedVideoSettings(video);
        Settings->SetUnapliedDroneSettings(drone);
        Frames(1);
    }

    // Borrowed pointers, filled in by SetUp; the fixture never deletes them.
    MotionBlur* Blur = nullptr;
    SettingsManager* Settings = nullptr;
    ApplicationManager* Application = nullptr;
    Drone D;
    CameraModule* Module = nullptr;
};

// Rows are applied one after another with no reset between them, so the table also proves that
// effects go off again: the last row follows one that had all five on.
TEST_F(CameraModuleTest, EveryEffectFollowsItsAppliedSetting) {
    const struct {
        Choice choice;
        Effects expected;
    } cases[] = {
        {{0, 0, 0.0f, 0}, {false, false, false, false, false}},
        {{1, 0, 0.0f, 0}, {true, false, false, false, false}},
        {{0, 1, 0.0f, 0}, {false, true, false, false, false}},
        {{0, 0, 0.51f, 0}, {false, false, false, false, false}},  // 0.51 is not above the threshold
        {{0, 0, 0.52f, 0}, {false, false, true, true, false}},
        {{0, 0, 0.0f, 1}, {false, false, false, false, true}},
        {{1, 1, 1.0f, 1}, {true, true, true, true, true}},
        {{2, 2, 0.0f, 2}, {false, false, false, false, false}},  // only 1 means on
    };
    for (const auto& c : cases) {
        Apply(c.choice);
        EXPECT_EQ(Shown(), c.expected) << "post " << c.choice.post << " blur " << c.choice.blur << " fisheye "
                                       << c.choice.fisheye << " noise " << c.choice.noise;
    }
    // Above the threshold the amount reaches the effect unscaled.
    Apply({0, 0, 0.8f, 0});
    EXPECT_FLOAT_EQ(Module->FisheyeComponent->Amount(), 0.8f);
}

// The applied choice stays all off throughout, so an effect seen here can come only from the edit
// copy.
TEST_F(CameraModuleTest, EditsPreviewAtOnceAndRevertingBringsTheAppliedEffectsBack) {
    Apply({0, 0, 0.0f, 0});
    Edit({1, 1, 0.9f, 1});
    EXPECT_EQ(Shown(), (Effects{true, true, true, true, true})) << "the preview shows on the next frame";
    // Waits a whole run of passes to show that the preview lasts and is not switched back by the
    // applied settings.
    Frames(CameraModule::SETTINGS_PASSES);
    EXPECT_EQ(Shown(), (Effects{true, true, true, true, true}));
    Settings->RevertSettings();
    Frames(1);
    EXPECT_EQ(Shown(), (Effects{false, false, false, false, false}));
    // An edit back to the applied values is no change: the applied effects stay.
    Edit({1, 0, 0.0f, 0});
    // The first edit differs from the applied values in post-processing alone; this one removes
    // that difference again.
    Edit({0, 0, 0.0f, 0});
    EXPECT_EQ(Shown(), (Effects{false, false, false, false, false}));
}

// A switch is applied for ten frames in a row and then stops; starting the other routine stops the first.
TEST_F(CameraModuleTest, ASwitchRunsTenPassesAndTheNewestRoutineWins) {
    // No value changes beforehand: the event alone starts the routine, and the applied noise
    // setting is off.
    SettingsManager::OnSettingsApplied.Invoke();
    // The loop runs nine times for ten passes, because the first pass belongs to the event itself.
    // Frame 1 therefore checks pass 2, and frame 9 checks pass 10.
    for (int frame = 1; frame < CameraModule::SETTINGS_PASSES; ++frame) {
        Module->VhsComponent->SetEnabled(true);  // something else turns the effect on; the next pass wins
        Frames(1);
        EXPECT_FALSE(Module->VhsComponent->Enabled()) << "pass " << frame + 1;
    }
    EXPECT_FALSE(Module->IsApplyingSettings());
    Module->VhsComponent->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(Module->VhsComponent->Enabled()) << "after ten passes nothing is switched any more";

    // Writes through the reference, bypassing the setter, so the test sends the change event
    // itself. The applied noise stays off, which makes the two routines pull the effect in
    // opposite directions.
    Settings->UnapliedGeneralSettings().CameraNoise = 1;
    SettingsManager::OnSettingsApplied.Invoke();
    SettingsManager::OnAnySettingsChanged.Invoke(true);
    Frames(CameraModule::SETTINGS_PASSES - 1);
    EXPECT_TRUE(Module->VhsComponent->Enabled()) << "the applied routine was stopped by the preview";
}

TEST_F(CameraModuleTest, TiltAndFieldOfViewFollowTheAppliedOrWhilePausedTheEditedSettings) {
    Camera* camera = Module->CameraComponent.Get();
    ASSERT_NE(camera, nullptr);
    // No event follows these writes: tilt and field of view are picked up on the next frame,
    // unlike the effect switches, which wait for a routine.
    Settings->DroneSettings().CameraAngle = 30;
    Settings->DroneSettings().CameraFieldOfView = 95;
    Frames(1);
    // The tilt is the camera angle negated, so an angle of 30 becomes -30 degrees about the x
    // axis, which raises the view.
    EXPECT_FLOAT_EQ(Module->TiltAmount, -30.0f);
    const Quaternion expected = Quaternion::Euler(-30, 0, 0);
    EXPECT_NEAR(Quaternion::Angle(Module->GetTransform()->LocalRotation(), expected), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 95.0f);
    // The view looks up: its forward axis climbs.
    EXPECT_NEAR(Module->GetTransform()->Forward().y, std::sin(30.0f * Mathf::DEG2RAD), 0.01f);

    // Both edited values differ from the applied ones, 10 against 30 and 120 against 95, so each
    // check below shows which record the view is using.
    Settings->UnapliedDroneSettings().CameraAngle = 10;
    Settings->UnapliedDroneSettings().CameraFieldOfView = 120;
    Frames(1);
    EXPECT_FLOAT_EQ(Module->TiltAmount, -30.0f) << "edits move the view only while paused";
    Pause(true);
    Frames(1);
    EXPECT_FLOAT_EQ(Module->TiltAmount, -10.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 120.0f);
    // The edits stay in the edit copy, yet the view returns to the applied values as soon as the
    // game resumes.
    Pause(false);
    Frames(1);
    EXPECT_FLOAT_EQ(Module->TiltAmount, -30.0f) << "resumed without applying";
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 95.0f);
}

TEST_F(CameraModuleTest, AMissingCameraFileLeavesAnInertPartWithoutSwitchingAnything) {
    // The fixture's own drone has already loaded its camera, so removing the file affects only the
    // drone spawned below.
    std::filesystem::remove(DataRoot() + "/Parts/Camera/FpvCamera.json");
    // Has to exist before the spawn, because the error is logged while the part is being set up.
    LogCapture log;
    Drone other = Spawn({3, 1, 0});
    auto* module = other.Root->GetComponentInChildren<CameraModule>(true);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->IsUsable());
    EXPECT_FALSE(module->IsApplyingSettings());
    EXPECT_GE(log.Count(LogLevel::ERROR), 1);
}

// Needs no drone or settings, so it runs on a bare engine, which is created before the object that
// lives in it.
TEST(CameraVHSFilterAmounts, SettersClampToTheirRangesAndResetRestoresTheStartValues) {
    Engine engine;
    auto* vhs = GameObject::Create("Camera")->AddComponent<CameraVHSFilter>();
    EXPECT_EQ(vhs->Tracking(), 0.0f);
    EXPECT_EQ(vhs->Jitter(), 1.0f);
    EXPECT_EQ(vhs->Glitch(), 0.0f);
    EXPECT_EQ(vhs->Noise(), 1.0f);
    vhs->SetTracking(0.5f);  // set before it starts, as a template would
    // The first step starts the component, which then records its current amounts as the defaults.
    // Tracking has to be set before this line to become one.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(vhs->DefaultTracking, 0.5f);

    // Pairs each setter with its getter, so one loop covers all four amounts. Values outside a
    // range land on its nearest end, such as 4 on 3 for tracking, and values inside pass
    // unchanged.
    const struct {
        void (CameraVHSFilter::*set)(float);
        float (CameraVHSFilter::*get)() const;
        float in, stored;
    } cases[] = {
        {&CameraVHSFilter::SetTracking, &CameraVHSFilter::Tracking, 4, 3},
        {&CameraVHSFilter::SetTracking, &CameraVHSFilter::Tracking, 2, 2},
        {&CameraVHSFilter::SetJitter, &CameraVHSFilter::Jitter, 9, 5},
        {&CameraVHSFilter::SetGlitch, &CameraVHSFilter::Glitch, 2, 1.87f},
        {&CameraVHSFilter::SetGlitch, &CameraVHSFilter::Glitch, -3, 0},
        {&CameraVHSFilter::SetNoise, &CameraVHSFilter::Noise, -1, 0},
        {&CameraVHSFilter::SetNoise, &CameraVHSFilter::Noise, 4.5f, 4.5f},
    };
    for (const auto& c : cases) {
        (vhs->*c.set)(c.in);
        EXPECT_FLOAT_EQ((vhs->*c.get)(), c.stored) << c.in;
    }
    // The table left tracking at 2, jitter at 5 and noise at 4.5, so the reset has real changes to
    // undo.
    vhs->ResetParameters();
    EXPECT_EQ(vhs->Tracking(), 0.5f) << "the value captured at start, not the construction value";
    EXPECT_EQ(vhs->Jitter(), 1.0f);
    EXPECT_EQ(vhs->Glitch(), 0.0f);
    EXPECT_EQ(vhs->Noise(), 1.0f);
}

}  // namespace
}  // namespace nimbrel::testing
