#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "content/ContentNames.h"
#include "content/OverlayContent.h"
#include "controls/InputManager.h"
#include "controls/JoystickManager.h"
#include "core/NimbrelPaths.h"
#include "core/SettingsManager.h"
#include "core/settings/SettingsFile.h"
#include "drone/electronics/Receiver.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualController.h"
#include "engine/io/FileSystem.h"
#include "engine/render/Light.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/PcDateAndTime.h"
#include "support/DataPackageCopy.h"
#include "support/FlightManagers.h"
#include "support/StickCalibration.h"
#include "support/UIFixture.h"

namespace nimbrel::testing {
namespace {

class FlightOverlayTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        BuildOverlay();
    }
    // Kept apart from SetUp so that a derived fixture can build the overlay later, once its
    // managers exist. The frame run here gives the overlay its first update.
    void BuildOverlay() {
        overlay = OverlayContent::BuildFlightOverlay(Root());
        Frames(1);
    }
    // Matches both the component type and the object's name, and searches inactive objects too, so
    // a hidden warning or stick box is still found. Gives null when nothing matches, which the
    // helpers below do not expect.
    template <class T>
    T* Find(const std::string& name) const {
        for (T* c : overlay->GetGameObject()->GetComponentsInChildren<T>(true))
            if (c->GetGameObject()->Name() == name) return c;
        return nullptr;
    }
    std::string FpsText() const { return Find<Text>("FPS")->GetText(); }
    GameObject* Warning() const { return Find<Image>("Low FPS Warning")->GetGameObject(); }
    Vector2 Marker(const std::string& name) const {
        return Find<Image>(name)->GetGameObject()->GetTransformAs<RectTransform>()->AnchoredPosition();
    }

    // This child is what gets hidden and shown. The overlay component sits on the object above it,
    // which these checks do not expect to be switched off.
    GameObject* Parent() const { return overlay->GetTransform()->Find("Overlay")->GetGameObject(); }

    PcDateAndTime* overlay = nullptr;
};

TEST_F(FlightOverlayTest, ShowsDateAndTimeInTheirFormats) {
    EXPECT_TRUE(std::regex_match(Find<Text>("Date")->GetText(), std::regex(R"(\d\d/\d\d/\d{4})")));
    // Accepts 00:00 to 23:59 only, with a leading zero required.
    EXPECT_TRUE(std::regex_match(Find<Text>("Time")->GetText(), std::regex(R"(([01]\d|2[0-3]):[0-5]\d)")));
}

TEST_F(FlightOverlayTest, AveragesTheLastThirtyFrames) {
    // Ten frames more than the window holds, so the frames from building the overlay have left it.
    Frames(40, 1.0f / 60);
    EXPECT_EQ(FpsText(), "60");
    // One slow frame among 29 at 60: (10 + 29 * 60) / 30.
    Frames(1, 0.1f);
    // That is 1750 / 30 = 58.3, the mean of the frames' rates. Dividing 30 frames by their total
    // time of 0.583 s would give 51 instead.
    Frames(29, 1.0f / 60);
    EXPECT_EQ(FpsText(), "58");
    // Once it leaves the window the average is whole again.
    Frames(1, 1.0f / 60);
    EXPECT_EQ(FpsText(), "60");
}

TEST_F(FlightOverlayTest, LowRateWarnsAfterOneSecondAndClearsAfterItsTwoSecondWait) {
    constexpr float SLOW = 1.0f / 50;
    Frames(30, SLOW);  // the window is all 50 FPS now, and the low time counts from here on
    EXPECT_FALSE(Warning()->ActiveSelf());
    struct Expect {
        int frames;  // at 50 FPS
        bool shown;
    };
    // Counting started within the first frames; past 1 s of low rate the warning shows.
    const Expect plan[] = {{15, false}, {30, true}};
    // The frames add up over the steps: 30 + 15 make 0.9 s at the low rate, still under the limit,
    // and 30 more make 1.5 s.
    for (const Expect& e : plan) {
        Frames(e.frames, SLOW);
        EXPECT_EQ(Warning()->ActiveSelf(), e.shown) << e.frames;
    }
    EXPECT_GT(overlay->LowFpsSeconds(), 1.0f);
    // Recovered: the count drops at once, the warning stays until its 2 s wait ends.
    Frames(30, 1.0f / 120);
    // Thirty fast frames replace the whole window in only 0.25 s, so the average has recovered
    // while the wait is still running. The 240 frames further down add 2 s.
    EXPECT_EQ(overlay->LowFpsSeconds(), 0.0f);
    EXPECT_TRUE(Warning()->ActiveSelf());
    Frames(240, 1.0f / 120);
    EXPECT_FALSE(Warning()->ActiveSelf());
}

TEST_F(FlightOverlayTest, StickMarkersSpanTheirBox) {
    // 150-unit boxes with 26-unit markers: the markers travel 62 units each way.
    ASSERT_FLOAT_EQ(overlay->MaxRightPosition(), 62);
    struct Case {
        float roll, pitch, yaw, throttle;
        Vector2 right, left;
    };
    // Roll and pitch move the right marker, yaw and throttle the left. The first three span -500
    // to 500, so a yaw of -250 gives -250 / 500 * 62 = -31. Throttle spans 1000 to 2000 with its
    // middle at 1500, so 1000 puts the marker at -62.
    const Case cases[] = {{500, -500, 0, 1000, {62, -62}, {0, -62}},
                          {0, 0, -250, 1500, {0, 0}, {-31, 0}},
                          {-500, 250, 500, 2000, {-62, 31}, {62, 62}},
                          // Out of range (a receiver without a controller reads throttle 0): kept in the box.
                          {900, -700, 0, 0, {62, -62}, {0, -62}}};
    for (const Case& c : cases) {
        // Places the markers directly, so they are read back without running a frame.
        overlay->PlaceSticks(c.roll, c.pitch, c.yaw, c.throttle);
        EXPECT_NEAR(Marker("Right Analog Box Pointer").x, c.right.x, 1e-3f);
        EXPECT_NEAR(Marker("Right Analog Box Pointer").y, c.right.y, 1e-3f);
        EXPECT_NEAR(Marker("Left Analog Box Pointer").x, c.left.x, 1e-3f);
        EXPECT_NEAR(Marker("Left Analog Box Pointer").y, c.left.y, 1e-3f);
    }
}

TEST_F(FlightOverlayTest, StickViewStaysHiddenWithoutVerifiedSettingsAndTheKeyTogglesTheOverlay) {
    // This fixture creates no settings manager, so nothing can turn the stick view on.
    EXPECT_FALSE(Find<Image>("Left Analog Box")->GetGameObject()->ActiveInHierarchy());
    InputSystem& input = engine().GetSystem<InputSystem>();
    // The first press hides the overlay and the second brings it back. The key is released for a
    // frame in between, so the second press counts as a new one.
    for (bool shownAfter : {false, true}) {
        input.SimulateKey(KeyCode::U, true);
        Frames(1);
        input.SimulateKey(KeyCode::U, false);
        Frames(1);
        EXPECT_EQ(Parent()->ActiveSelf(), shownAfter);
    }
    overlay->HideObject();
    EXPECT_FALSE(Parent()->ActiveSelf());
    overlay->ShowObject();
    EXPECT_TRUE(Parent()->ActiveSelf());
}

// Built before the settings are verified, as the menu scene builds it, the overlay shows the stick view as
// soon as verification finds it switched on in the pilot's file.
TEST_F(FlightOverlayTest, StickViewShowsOnceVerifiedSettingsHaveItOn) {
    DataPackageCopy files;
    GeneralSettings general;
    general.JoystickHUD = 1;
    FileSystem::CreateDirectories(FileSystem::GetDirectoryName(NimbrelPaths::GetGeneralSettingsFilePath()));
    ASSERT_TRUE(WriteSettingsFile(NimbrelPaths::GetGeneralSettingsFilePath(), general));
    auto* settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
    GameObject* view = Find<Image>("Left Analog Box")->GetGameObject();
    EXPECT_FALSE(view->ActiveInHierarchy()) << "nothing is verified yet";
    settings->VerifyFiles();
    Frames(12);
    ASSERT_TRUE(settings->IsVerified());
    EXPECT_TRUE(view->ActiveInHierarchy());
}

// A radio plugged in and a drone on the map: the markers show the sticks as the drone's receiver has them,
// in the frame the sticks are moved.
class FlightOverlayWithControllerTest : public FlightOverlayTest {
protected:
    static constexpr int ROLL = 0, PITCH = 1, THROTTLE = 2, YAW = 3;

    void SetUp() override {
        UITest::SetUp();
        Input::SetPhysicalControllersIgnored(true);
        managers = FlightManagers::Create();
        settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        GameObject* service = GameObject::Create("Input Device Manager");
        service->SetActive(false);
        service->AddComponent<ControllerService>();
        input = GameObject::Create("Input Manager")->AddComponent<InputManager>();
        input->SetInputDeviceManager(service);
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        // The pilot's file has the stick view on; the overlay is built before the files are verified, as the
        // menu scene builds it.
        GeneralSettings general;
        general.JoystickHUD = 1;
        FileSystem::CreateDirectories(
            FileSystem::GetDirectoryName(NimbrelPaths::GetGeneralSettingsFilePath()));
        ASSERT_TRUE(WriteSettingsFile(NimbrelPaths::GetGeneralSettingsFilePath(), general));
        BuildOverlay();
        ASSERT_FALSE(Find<Image>("Left Analog Box")->GetGameObject()->ActiveInHierarchy());
        settings->VerifyFiles();
        Frames(12);
        ASSERT_TRUE(settings->IsVerified());
        ASSERT_EQ(settings->GeneralSettings().JoystickHUD, 1);

        radio = std::make_unique<VirtualController>(
            VirtualController::Description{.Name = "Bench Radio", .AxisCount = 8});
        radio->SetAxis(THROTTLE, -1);  // idle, so the drone arms without a switch
        Frames(3);
        ASSERT_TRUE(input->IsAnyJoystickConnected());
        settings->SetJoystickSettings(
            FullRangeCalibration(input->PossibleInputs().at(0), ROLL, PITCH, THROTTLE, YAW));
        joystick->CopyJoystickSettings();

        managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
        Frames(60, 0.02f);
        ASSERT_NE(overlay->Drone(), nullptr);
    }
    void TearDown() override {
        radio.reset();
        UITest::TearDown();
        Input::SetPhysicalControllersIgnored(false);
        RenderSettings::Reset();
    }

    DataPackageCopy data;
    FlightManagers managers;
    SettingsManager* settings = nullptr;
    InputManager* input = nullptr;
    JoystickManager* joystick = nullptr;
    std::unique_ptr<VirtualController> radio;
};

TEST_F(FlightOverlayWithControllerTest, MarkersFollowTheReceiverInTheFrameTheSticksMove) {
    ASSERT_TRUE(Find<Image>("Left Analog Box")->GetGameObject()->ActiveInHierarchy());
    ASSERT_TRUE(joystick->Armed());
    RadioReceiverModule* receiver = overlay->Drone()->JoystickReceiver();
    ASSERT_NE(receiver, nullptr);
    // 150-unit boxes with 26-unit markers: 62 units of travel each way.
    struct Case {
        float roll, pitch, yaw, throttle;  // stick positions, -1..1
        Vector2 right, left;
    };
    // Throttle rests at the bottom, so -1 puts the left marker at -62, 0 in the middle and 1 at
    // 62. The last case returns the sticks to idle.
    const Case cases[] = {{1, 0, 0, -1, {62, 0}, {0, -62}},
                          {0, -1, 0.5f, 0, {0, -62}, {31, 0}},
                          {-0.5f, 0.5f, -1, 1, {-31, 31}, {-62, 62}},
                          {0, 0, 0, -1, {0, 0}, {0, -62}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.roll << " " << c.pitch << " " << c.yaw << " " << c.throttle);
        radio->SetAxis(ROLL, c.roll);
        radio->SetAxis(PITCH, c.pitch);
        radio->SetAxis(YAW, c.yaw);
        radio->SetAxis(THROTTLE, c.throttle);
        // A single frame separates moving the sticks from reading the markers, so a marker lagging
        // one frame behind would still show the previous case.
        Frames(1, 0.02f);
        const float divider = 500 / overlay->MaxRightPosition();
        // Throttle from 1000 to 2000 becomes a rise of 0 to 124 units from the bottom edge: 1500
        // gives 62 * 0.5 * 2 = 62, which lands on the middle.
        const float rise = overlay->MaxRightPosition() * (receiver->Throttle / 1000 - 1) * 2;
        EXPECT_NEAR(Marker("Right Analog Box Pointer").x, receiver->Roll / divider, 1e-3f);
        EXPECT_NEAR(Marker("Right Analog Box Pointer").y, receiver->Pitch / divider, 1e-3f);
        EXPECT_NEAR(Marker("Left Analog Box Pointer").x, receiver->Yaw / divider, 1e-3f);
        EXPECT_NEAR(Marker("Left Analog Box Pointer").y, -overlay->MaxRightPosition() + rise, 1e-3f);
        // The checks above tie the markers closely to the receiver's values. These tie them to the
        // stick positions, with a wider tolerance for small differences between stick and
        // receiver.
        EXPECT_NEAR(Marker("Right Analog Box Pointer").x, c.right.x, 0.1f);
        EXPECT_NEAR(Marker("Right Analog Box Pointer").y, c.right.y, 0.1f);
        EXPECT_NEAR(Marker("Left Analog Box Pointer").x, c.left.x, 0.1f);
        EXPECT_NEAR(Marker("Left Analog Box Pointer").y, c.left.y, 0.1f);
    }
}

// The stick view follows the setting whenever it is applied.
TEST_F(FlightOverlayWithControllerTest, TheStickViewFollowsEachApply) {
    GameObject* view = Find<Image>("Left Analog Box")->GetGameObject();
    EXPECT_TRUE(view->ActiveInHierarchy()) << "on in the pilot's file";
    for (int hud : {0, 1, 0}) {
        settings->UnapliedGeneralSettings().JoystickHUD = hud;
        settings->ApplySettings();
        Frames(1);
        EXPECT_EQ(view->ActiveInHierarchy(), hud == 1) << hud;
    }
}

}  // namespace
}  // namespace nimbrel::testing
