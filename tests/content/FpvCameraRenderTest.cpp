// A flight on a map is seen through the drone's FPV camera; each image effect changes the picture when its
// setting turns it on, previews while the setting is only edited, and leaves it as it was when off again.
#include <gtest/gtest.h>

#include "content/CameraEffects.h"
#include "content/ContentNames.h"
#include "core/ApplicationManager.h"
#include "core/SceneLoadManager.h"
#include "core/SettingsManager.h"
#include "drone/SpawnDroneManager.h"
#include "drone/camera/CameraVHSFilter.h"
#include "drone/camera/RDCamera.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderFixture.h"
#include "support/DataPackageCopy.h"
#include "support/FlightManagers.h"

namespace nimbrel::testing {
namespace {

// Applied and Edited put a Choice into the settings, by applying it or by leaving it as an edit.
// Both end in Settle, which runs the frames the camera module needs and captures its target.
// Changed then tells how far two such pictures differ.
class FpvCameraRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FlightManagers managers = FlightManagers::Create();
        Settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>();
        Settings->VerifyFiles();
        // Verification may take several frames: the loop stops as soon as it is done and gives up
        // after twenty. The application manager and the map come after it.
        for (int i = 0; i < 20 && !Settings->IsVerified(); ++i) Frame();
        ASSERT_TRUE(Settings->IsVerified());
        GameObject::Create("ApplicationManager")->AddComponent<ApplicationManager>();
        managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
        for (int i = 0; i < 40; ++i) Frame();
        GameObject* drone = managers.Spawner->DroneInstance();
        ASSERT_NE(drone, nullptr);
        Module = drone->GetComponentInChildren<CameraModule>(true);
        ASSERT_NE(Module, nullptr);
        // Larger than the test window, so the pictures kept can be judged by eye.
        Module->CameraComponent->SetTargetTexture(View);
        // Something to blur: a post sweeping across the view, placed by the frame count so images compare.
        Sweeper = MakeBox({0, 0, 0}, Color(0.9f, 0.1f, 0.6f), {0.4f, 3.0f, 0.4f});
        // Place reads the camera's transform, so it can run only once Module has been found.
        Place(0);
    }
    void Place(int frame) {
        Transform* eye = Module->GetTransform();
        // The position repeats after twelve frames: x runs from -2.0 at frame 0 to 1.85 at frame
        // 11, in steps of 0.35. It is measured from the camera's present pose, so the post stays
        // in view if the drone moves.
        const float x = -2.0f + 0.35f * static_cast<float>(frame % 12);
        Sweeper->GetTransform()->SetPosition(eye->Position() + eye->Forward() * 6.0f + eye->Right() * x);
    }
    // Ten frames as the settings routine needs, the sweeper moving, then the image at a fixed sweep position.
    std::shared_ptr<Texture2D> Settle() {
        for (int i = 0; i < CameraModule::SETTINGS_PASSES; ++i) {
            // The post is moved before the frame is drawn, so successive frames show it in
            // different places and motion blur has movement to work on.
            Place(i);
            Frame();
        }
        // The last step is the same in every call: with ten passes the post goes from 1.15 to 1.5,
        // so two captures differ by the effects and not by the sweep.
        Place(CameraModule::SETTINGS_PASSES);
        Frame();
        return renderer().Capture(View.get());
    }
    // The braced lists in the tests follow this order: {0, 0, 0.9f, 1} is fisheye with noise, and
    // {} has everything off.
    struct Choice {
        int post = 0, blur = 0;
        float fisheye = 0;
        int noise = 0;
    };
    // Writing through references lets the same code fill the manager's own unapplied settings for
    // Applied and local copies for Edited.
    static void Write(Choice c, GeneralSettings& general, VideoSettings& video, DroneSettings& drone) {
        general.PostProcessing = c.post;
        general.CameraNoise = c.noise;
        video.MotionBlur = c.blur;
        drone.CameraFisheyeAmount = c.fisheye;
    }
    std::shared_ptr<Texture2D> Applied(Choice c) {
        Write(c, Settings->UnapliedGeneralSettings(), Settings->UnapliedVideoSettings(),
              Settings->UnapliedDroneSettings());
        Settings->ApplySettings();
        return Settle();
    }
    std::shared_ptr<Texture2D> Edited(Choice c) {
        GeneralSettings general = Settings->UnapliedGeneralSettings();
        VideoSettings video = Settings->UnapliedVideoSettings();
        DroneSettings drone = Settings->UnapliedDroneSettings();
        Write(c, general, video, drone);
        // The edited copies go back through the setters and ApplySettings is not called, so the
        // applied values stay as they were.
        Settings->SetUnapliedGeneralSettings(general);
        Settings->SetUnapliedVideoSettings(video);
        Settings->SetUnapliedDroneSettings(drone);
        return Settle();
    }
    // Mean difference of the colour channels, in levels of 0..255.
    static float Changed(const Texture2D& a, const Texture2D& b) {
        double sum = 0;
        // The size is taken from the first picture, so both must be equally large. If red alone
        // differs by 9 in every pixel, the result is 9 / 3 = 3.
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return static_cast<float>(sum / (3.0 * a.Width() * a.Height()));
    }
    // Below this mean two pictures count as the same. At 480 x 270 with three channels, that
    // allows a total difference of just under 116640 levels.
    static constexpr float UNCHANGED = 0.3f;

    DataPackageCopy Data;
    std::shared_ptr<RenderTexture> View = std::make_shared<RenderTexture>(480, 270, 24);
    SettingsManager* Settings = nullptr;
    CameraModule* Module = nullptr;
    GameObject* Sweeper = nullptr;
};

TEST_F(FpvCameraRender, EachEffectChangesThePictureOnlyWhileItsSettingIsOn) {
    ASSERT_EQ(Camera::Main(), Module->CameraComponent.Get()) << "the map is seen through the drone";
    // The reference goes through the same apply and settle steps as the pictures compared with it.
    auto plain = Applied({});
    Keep(*plain, "_off");
    // Blur needs both switches: post processing alone and blur alone must leave the picture as it
    // was, while the two together must change it by more than 0.6.
    const struct {
        const char* name;
        Choice on;
        float least;  // mean change the effect must make, in levels
    } cases[] = {
        {"post_processing_without_blur", {1, 0, 0, 0}, 0.0f},
        {"motion_blur_without_post_processing", {0, 1, 0, 0}, 0.0f},
        {"motion_blur", {1, 1, 0, 0}, 0.6f},
        {"fisheye", {0, 0, 0.9f, 0}, 5.0f},
        {"vhs", {0, 0, 0, 1}, 3.0f},
        {"everything", {1, 1, 0.9f, 1}, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto on = Applied(c.on);
        Keep(*on, std::string("_") + c.name);
        // A least of zero turns the check round: the picture must then stay within UNCHANGED.
        if (c.least > 0)
            EXPECT_GT(Changed(*plain, *on), c.least) << Changed(*plain, *on);
        else
            EXPECT_LT(Changed(*plain, *on), UNCHANGED) << "no visible change";
        // Switching everything off after a case also gives the next one a plain start.
        auto off = Applied({});
        EXPECT_LT(Changed(*plain, *off), UNCHANGED) << "switched off again";
    }
    // Temporary textures taken by the effects must have been given back by now.
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 0);
}

TEST_F(FpvCameraRender, AnEditPreviewsTheEffectAndRevertingRemovesIt) {
    auto plain = Applied({});
    auto preview = Edited({0, 0, 0.9f, 1});
    Keep(*preview, "_preview");
    EXPECT_GT(Changed(*plain, *preview), 5.0f);
    // The last applied choice was the plain one, so reverting drops the fisheye and noise edits
    // and returns to it. Settle then gives the module its passes to follow.
    Settings->RevertSettings();
    auto reverted = Settle();
    EXPECT_LT(Changed(*plain, *reverted), UNCHANGED);
}

// Near the edge of the map the amounts rise towards their maxima: the picture breaks up far more.
TEST_F(FpvCameraRender, TheAnalogueLookGrowsWithItsAmounts) {
    auto plain = Applied({});
    auto light = Applied({0, 0, 0, 1});
    CameraVHSFilter* vhs = Module->VhsComponent.Get();
    ASSERT_NE(vhs, nullptr);
    // The amounts are set on the filter itself while the noise setting stays on, so the heavy
    // picture differs from the light one by these four values.
    vhs->SetTracking(vhs->MaxTrackingValue);
    vhs->SetJitter(vhs->MaxJitterValue);
    vhs->SetGlitch(vhs->MaxGlitchValue);
    vhs->SetNoise(vhs->MaxNoiseValue);
    auto heavy = Settle();
    Keep(*light, "_defaults");
    Keep(*heavy, "_maxima");
    // If the light look changes the picture by 4 levels, the heavy one must change it by more than
    // 6.
    EXPECT_GT(Changed(*plain, *heavy), Changed(*plain, *light) * 1.5f);
}

TEST_F(FpvCameraRender, WithoutAShaderTheAnalogueLookPassesThePictureOn) {
    auto plain = Applied({});
    // The shader is removed while the effect is off, so switching it on finds none: the component
    // is enabled, yet the picture must come through unchanged.
    Module->VhsComponent->SetShader(nullptr);
    auto passed = Applied({0, 0, 0, 1});
    EXPECT_TRUE(Module->VhsComponent->Enabled());
    EXPECT_LT(Changed(*plain, *passed), UNCHANGED);
    Module->VhsComponent->SetShader(CameraEffects::VhsShader());
    // The effect is still on from the step before, so the material has to appear without switching
    // off in between.
    Applied({0, 0, 0, 1});
    EXPECT_TRUE(Module->VhsComponent->HasMaterial());
    Applied({});
    EXPECT_FALSE(Module->VhsComponent->HasMaterial()) << "the material goes with the disable";
    EXPECT_EQ(RenderTexture::TemporaryInUse(), 0);
}

}  // namespace
}  // namespace nimbrel::testing
