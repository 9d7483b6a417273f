// From plugging in a gamepad to flying with it: the guided calibration on an SDL virtual gamepad, then the
// assembled drone on a real map climbing on the gamepad's throttle.
#include "content/ContentNames.h"
#include "controls/CalibrationPilot.h"
#include "controls/ControlsFixture.h"
#include "core/SettingsManager.h"
#include "drone/physics/RealDronePhysic.h"
#include "engine/render/Light.h"
#include "support/DataPackageCopy.h"
#include "support/FlightManagers.h"

namespace nimbrel::testing {
namespace {

class CalibratedGamepadFlightTest : public ControlsTest {
protected:
    void TearDown() override {
        ControlsTest::TearDown();
        RenderSettings::Reset();
    }

    DataPackageCopy Data;
};

TEST_F(CalibratedGamepadFlightTest, AVirtualGamepadIsCalibratedAndFlown) {
    FlightManagers managers = FlightManagers::Create();
    auto* settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
    MakeInputManager();
    auto* joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
    settings->VerifyFiles();
    Frames(12);
    ASSERT_TRUE(settings->IsVerified());

    const Script& script = CalibrationPilot::Scripts()[1];
    VirtualController& pad = Plug(script.Controller);
    Frames(2);
    EXPECT_FALSE(settings->JoystickSettings().IsCalibrated);  // no ready-made file names this pad
    joystick->StartJoystickCalibrationProcess();
    CalibrationPilot pilot;
    for (int i = 0; i < 2000 && joystick->IsCalibrationRunning(); ++i) {
        pilot.Drive(pad, *joystick, script);
        Frames(1);
    }
    ASSERT_TRUE(settings->JoystickSettings().IsCalibrated);
    for (int axis = 0; axis < script.Controller.AxisCount; ++axis) pad.SetAxis(axis, 0);

    managers.Loader->LoadScene(SceneNames::STADIUM, LoadSceneMode::ADDITIVE);
    Frames(60, 0.02f);
    GameObject* drone = managers.Spawner->DroneInstance();
    ASSERT_NE(drone, nullptr);
    ASSERT_TRUE(drone->GetComponent<RealDronePhysic>()->Assembled);
    EXPECT_TRUE(joystick->Armed());  // no arm switch, idle throttle: armed at once
    const float ground = drone->GetTransform()->Position().y;

    // Left stick up: full throttle, and the drone climbs.
    pad.SetAxis(script.Throttle.Slot, -1);
    Frames(50, 0.02f);
    EXPECT_NEAR(joystick->Throttle(), 2000, 0.5f);
    EXPECT_GT(drone->GetTransform()->Position().y, ground + 2.0f);
}

}  // namespace
}  // namespace nimbrel::testing
