// The touch sticks and buttons of the flight view as the content lays them out, driven by pointer events the
// way fingers and the mouse deliver them.
#include <cmath>

#include "content/TouchControlsContent.h"
#include "controls/ControlsFixture.h"
#include "controls/JoystickConnectedStatus.h"
#include "controls/JoystickManager.h"
#include "controls/LeftJoystick.h"
#include "controls/RightJoystick.h"
#include "core/ApplicationManager.h"
#include "core/MenuUIManager.h"
#include "core/SettingsManager.h"
#include "engine/localization/TableLocalization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

namespace nimbrel::testing {
namespace {

constexpr float STICK_RANGE = 0.6f;

Vector2 ScreenOf(const Transform* t) {
    const Vector3 p = t->Position();
    return {p.x, p.y};
}

class TouchControlsTest : public ControlsTest {
protected:
    void SetUp() override {
        _root = std::make_unique<DataRoot>();
        ControlsTest::SetUp();
        Localization::SetBackend(nullptr);
        InstallLocalizationTables();
    }
    void TearDown() override {
        ControlsTest::TearDown();
        Localization::SetBackend(nullptr);
        _root.reset();
    }
    // The flight screen over a screen of the given size, with its touch controls shown.
    void Build(Vector2 screenSize = {2400, 1080}) {
        UISystem::Get().SetScreenSize(screenSize);
        GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Screens");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>();
        GameObject* screen =
            GameObject::CreateWith<RectTransform>("IN_GAME_SCREEN", canvasObject->GetTransform());
        screen->GetTransformAs<RectTransform>()->StretchToParent();
        Frames(1);
        controls = TouchControlsContent::BuildFlightControls(screen->GetTransformAs<RectTransform>());
        controls.Holder->SetActive(true);
        Frames(1);
    }
    // Screen position of the stick area's centre and the size of its half in screen units.
    Vector2 Center(MobileJoystick* stick) const { return ScreenOf(stick->GetTransform()); }
    float Half(MobileJoystick* stick) const {
        return stick->GetGameObject()->GetTransformAs<RectTransform>()->Size().x * 0.5f *
               canvas->ScaleFactor();
    }
    Vector2 Knob(MobileJoystick* stick) const { return ScreenOf(stick->GetTransform()->Find("Knob")); }
    static void Pointer(PointerPhase phase, Vector2 at, int id) {
        PointerEvent e;
        e.PointerId = id;
        e.Position = at;
        e.Phase = phase;
        EventSystem::Current().ProcessPointer(e);
    }
    // Presses at `from` and moves to `to` in a few steps, holding on.
    static void Drag(Vector2 from, Vector2 to, int id = 0) {
        Pointer(PointerPhase::DOWN, from, id);
        for (int i = 1; i <= 4; ++i)
            Pointer(PointerPhase::MOVE, from + (to - from) * (static_cast<float>(i) / 4), id);
    }
    static void Tap(Vector2 at, int id = 0) {
        Pointer(PointerPhase::DOWN, at, id);
        Pointer(PointerPhase::UP, at, id);
    }
    Vector2 ButtonPosition(const char* name) const {
        return ScreenOf(controls.Holder->GetTransform()->Find(name));
    }
    // The managers the buttons and the pipeline talk to, settings verified, no controller.
    void StartManagers() {
        settings = GameObject::Create("Settings Manager")->AddComponent<SettingsManager>();
        input = MakeInputManager();
        joystick = GameObject::Create("Joystick Manager")->AddComponent<JoystickManager>();
        joystick->SetOnScreenSticks(controls.Holder, controls.Left, controls.Right);
        settings->VerifyFiles();
        Frames(12);
        ASSERT_TRUE(settings->IsVerified());
    }

    Canvas* canvas = nullptr;
    TouchControlsContent::FlightControls controls;
    SettingsManager* settings = nullptr;
    InputManager* input = nullptr;
    JoystickManager* joystick = nullptr;

private:
    std::unique_ptr<DataRoot> _root;
};

TEST_F(TouchControlsTest, KnobFollowsTheFingerInsideItsCircle) {
    struct Case {
        Vector2 screen;
        Vector2 pointer;  // from the area's centre, in units of the area's half size
        Vector2 value;
    };
    const Case cases[] = {
        {{2400, 1080}, {5, 5}, {0.70710678f, 0.70710678f}},  // far out on the diagonal: on the circle
        {{2400, 1080}, {0.5f, 0}, {0.5f, 0}},
        {{2400, 1080}, {0.3f, -0.4f}, {0.3f, -0.4f}},
        {{2400, 1080}, {0, -3}, {0, -1}},
        {{1200, 540}, {-0.25f, 0.6f}, {-0.25f, 0.6f}},  // another screen: the same in stick units
        {{1200, 540}, {-4, 3}, {-0.8f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen << " " << c.pointer);
        Build(c.screen);
        RightJoystick* stick = controls.Right;
        const Vector2 center = Center(stick);
        const float half = Half(stick);
        EXPECT_NEAR(stick->Radius(), half * STICK_RANGE, 1e-3f);
        Drag(Knob(stick), center + c.pointer * half);
        EXPECT_NEAR(stick->Horizontal(), c.value.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.value.y, 1e-3f);
        // The knob itself travels 0.6 of the area's half size at most.
        EXPECT_NEAR((Knob(stick) - center).Magnitude(), c.value.Magnitude() * half * STICK_RANGE, 0.01f);
        Pointer(PointerPhase::UP, center, 0);
        Destroy(canvas->GetGameObject());
        Frames(1);
    }
}

TEST_F(TouchControlsTest, ReleasedSticksGlideBackAndTheLeftOneKeepsItsThrottle) {
    Build();
    StartManagers();
    LeftJoystick* left = controls.Left;
    RightJoystick* right = controls.Right;
    // The left knob starts at the bottom: idle throttle, no yaw; the right one centred.
    EXPECT_NEAR(left->Vertical(), -1, 1e-4f);
    EXPECT_NEAR(left->Horizontal(), 0, 1e-4f);
    EXPECT_NEAR(right->Vertical(), 0, 1e-4f);
    Frames(1);
    EXPECT_NEAR(joystick->Throttle(), 1000, 0.05f);

    // Three quarters up and to the side, then let go.
    Drag(Knob(left), Center(left) + Vector2{0.5f, 0.5f} * Half(left), 0);
    Drag(Knob(right), Center(right) + Vector2{0.6f, -0.3f} * Half(right), 1);
    Frames(1);
    EXPECT_NEAR(joystick->Throttle(), 1750, 0.1f);
    EXPECT_NEAR(joystick->Yaw(), 250, 0.1f);
    EXPECT_NEAR(joystick->Roll(), 300, 0.1f);
    EXPECT_NEAR(joystick->Pitch(), -150, 0.1f);
    Pointer(PointerPhase::UP, Center(left), 0);
    Pointer(PointerPhase::UP, Center(right), 1);
    // A critically damped glide of 0.5 s: after 0.5 s about (1 + 2) e^-2 of the way is left.
    Frames(30);
    EXPECT_NEAR(left->Horizontal(), 0.5f * 3 * std::exp(-2.0f), 0.02f);
    EXPECT_NEAR(joystick->Throttle(), 1750, 0.1f);
    Frames(180);
    EXPECT_NEAR(left->Horizontal(), 0, 0.01f);
    EXPECT_NEAR(joystick->Throttle(), 1750, 0.1f);
    // The right one snaps onto the centre once close: exactly 0, and done gliding.
    EXPECT_EQ(right->Horizontal(), 0.0f);
    EXPECT_EQ(right->Vertical(), 0.0f);
    EXPECT_FALSE(right->IsFree());
    EXPECT_EQ(joystick->Roll(), 0.0f);
    EXPECT_EQ(joystick->Pitch(), 0.0f);
}

TEST_F(TouchControlsTest, OneFingerOwnsAStickAndOnlyTheKnobCanBeDragged) {
    Build();
    RightJoystick* stick = controls.Right;
    const Vector2 center = Center(stick);
    const float half = Half(stick);
    Drag(Knob(stick), center + Vector2{0.5f, 0} * half, 0);
    // A second finger on the knob can neither move it nor, lifting, free it.
    Drag(Knob(stick), center + Vector2{-0.5f, 0.5f} * half, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    Pointer(PointerPhase::UP, center, 1);
    Frames(30);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-3f);
    EXPECT_FALSE(stick->IsFree());
    EXPECT_EQ(stick->OwnerPointer(), 0);
    // The owner goes on dragging.
    Pointer(PointerPhase::MOVE, center + Vector2{0, 0.4f} * half, 0);
    EXPECT_NEAR(stick->Vertical(), 0.4f, 1e-3f);
    Pointer(PointerPhase::UP, center, 0);
    EXPECT_EQ(stick->OwnerPointer(), MobileJoystick::NO_POINTER);

    // Touching the area beside the knob and dragging moves nothing, by finger or by mouse.
    LeftJoystick* left = controls.Left;
    for (int id : {3, PointerEvent::MOUSE_ID}) {
        Drag(Center(left) + Vector2{0.4f, 0.5f} * Half(left), Center(left) + Vector2{0.9f, 0.9f} * Half(left),
             id);
        EXPECT_NEAR(left->Vertical(), -1, 1e-4f);
        EXPECT_NEAR(left->Horizontal(), 0, 1e-4f);
        Pointer(PointerPhase::UP, Center(left), id);
    }
    // The mouse is one pointer like a finger.
    Drag(Knob(left), Center(left) + Vector2{-0.2f, 0.1f} * Half(left), PointerEvent::MOUSE_ID);
    EXPECT_NEAR(left->Horizontal(), -0.2f, 1e-3f);
    EXPECT_NEAR(left->Vertical(), 0.1f, 1e-3f);

    // Hidden mid-drag and shown again: back at rest and unowned.
    controls.Holder->SetActive(false);
    controls.Holder->SetActive(true);
    EXPECT_NEAR(left->Vertical(), -1, 1e-4f);
    EXPECT_EQ(left->OwnerPointer(), MobileJoystick::NO_POINTER);
}

TEST_F(TouchControlsTest, AStickNeverShownReadsItsRest) {
    GameObject* hidden = GameObject::CreateWith<RectTransform>("Hidden");
    hidden->SetActive(false);
    auto* left = hidden->AddComponent<LeftJoystick>();
    auto* right = hidden->AddComponent<RightJoystick>();
    for (float v : {left->Horizontal(), left->Vertical(), right->Horizontal(), right->Vertical()})
        EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(left->Vertical(), -1.0f);  // idle throttle, not half throttle
    EXPECT_EQ(left->Horizontal(), 0.0f);
    EXPECT_EQ(right->Horizontal(), 0.0f);
    EXPECT_EQ(right->Vertical(), 0.0f);
}

TEST_F(TouchControlsTest, SticksFlyOnlyWhileNoControllerIsConnected) {
    Build();
    StartManagers();
    JoystickSettings radio;
    radio.FillWithEditorValues();
    radio.JoystickName = "FrSky Taranis Joystick - FrSky Taranis Joystick";
    radio.IsCalibrated = true;
    radio.Axis = {{1, -1, 1, 0}, {0, -1, 1, 0}, {2, -1, 1, 0}, {3, -1, 1, 0}};
    radio.IndexRoll = 0;
    radio.IndexPitch = 1;
    radio.IndexThrottle = 2;
    radio.IndexYaw = 3;
    settings->SetJoystickSettings(radio);
    joystick->CopyJoystickSettings();

    Drag(Knob(controls.Right), Center(controls.Right) + Vector2{0.5f, 0} * Half(controls.Right), 0);
    Frames(1);
    EXPECT_NEAR(joystick->Roll(), 250, 0.1f);
    VirtualController& pad = Plug(Radio());
    pad.SetAxis(0, -0.2f);
    Frames(2);
    EXPECT_NEAR(joystick->Roll(), -100, 0.5f);  // the radio's, the stick is still held at +250
    // In flight the holder is shown only without a controller.
    joystick->ShowUIJoystick(MenuUIState::LOADING_SCENE_SCREEN, MenuUIState::IN_GAME_SCREEN);
    EXPECT_FALSE(controls.Holder->ActiveSelf());
    pad.Unplug();
    Frames(2);
    joystick->ShowUIJoystick(MenuUIState::IN_GAME_MENU_SCREEN, MenuUIState::IN_GAME_SCREEN);
    EXPECT_TRUE(controls.Holder->ActiveSelf());
    Drag(Knob(controls.Right), Center(controls.Right) + Vector2{0.5f, 0} * Half(controls.Right), 0);
    Frames(1);
    EXPECT_NEAR(joystick->Roll(), 250, 0.1f);
}

TEST_F(TouchControlsTest, ButtonsForwardTheirTapAtOnce) {
    Build();
    StartManagers();
    auto* menu = GameObject::Create("Menu")->AddComponent<MenuUIManager>();
    GameObject::Create("Application")->AddComponent<ApplicationManager>();
    std::vector<std::string> events;
    JoystickManager::OnArmStateUpdate.Add(
        this, [&](bool armed) { events.push_back(armed ? "armed" : "disarmed"); });
    JoystickManager::OnArmStateFailed.Add(this, [&] { events.push_back("arm failed"); });
    JoystickManager::OnFlightModeChanged.Add(
        this, [&](int mode) { events.push_back("mode " + std::to_string(mode)); });
    Frames(1);

    // A tap toggles arming; with the throttle up arming is refused.
    Tap(ButtonPosition("Arm Button"), 1);
    Drag(Knob(controls.Left), Center(controls.Left) + Vector2{0, 0.5f} * Half(controls.Left), 0);
    Frames(1);
    ASSERT_GT(joystick->Throttle(), 1100);
    Tap(ButtonPosition("Arm Button"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"disarmed", "arm failed", "disarmed"}));
    Pointer(PointerPhase::UP, Center(controls.Left), 0);
    controls.Holder->SetActive(false);
    controls.Holder->SetActive(true);
    Frames(1);
    events.clear();
    Tap(ButtonPosition("Arm Button"), 1);
    const int mode = settings->DroneSettings().FlightMode;
    Tap(ButtonPosition("Flight Mode Button"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"armed", "mode " + std::to_string((mode + 1) % 3)}));

    // Reset asks the application's gate (which refuses outside a game scene); pause goes back to the menu.
    LogCapture log;
    Tap(ButtonPosition("Reset Button"), 1);
    EXPECT_TRUE(log.Contains("Can't restart! Game scene is not active!"));
    menu->ChangeMenuUIState(MenuUIState::MAIN_MENU_SCREEN);
    menu->ChangeMenuUIState(MenuUIState::IN_GAME_SCREEN);
    Frames(30);
    ASSERT_EQ(menu->CurrentMenuUIState(), MenuUIState::IN_GAME_SCREEN);
    Tap(ButtonPosition("Pause Button"), 1);
    EXPECT_EQ(menu->CurrentMenuUIState(), MenuUIState::IN_GAME_MENU_SCREEN);

    // The back button of the touch menus goes back the same way.
    TouchControlsContent::CreateBackButton(canvas->GetTransform(), {0, 0});
    Frames(1);
    Tap(ScreenOf(canvas->GetTransform()->Find("Back Button")), 2);
    EXPECT_EQ(menu->CurrentMenuUIState(), MenuUIState::IN_GAME_SCREEN);
    JoystickManager::OnArmStateUpdate.Remove(this);
    JoystickManager::OnArmStateFailed.Remove(this);
    JoystickManager::OnFlightModeChanged.Remove(this);
}

TEST_F(TouchControlsTest, StatusIconSwitchesWithTheControllerListAndPulses) {
    Build();
    MakeInputManager();
    Frames(2);
    JoystickConnectedStatus* status = controls.Status;
    Image* icon = status->GetTransform()->Find("Icon")->GetGameObject()->GetComponent<Image>();
    Localize* caption = status->GetTransform()->Find("Caption")->GetGameObject()->GetComponent<Localize>();
    const std::shared_ptr<Sprite> disconnected = icon->GetSprite();
    ASSERT_NE(disconnected, nullptr);
    EXPECT_EQ(caption->Term(), "Joystick Calibration/Disconnected");
    VirtualController& pad = Plug(Gamepad());
    Frames(1);
    EXPECT_NE(icon->GetSprite(), disconnected);
    EXPECT_EQ(caption->Term(), "Joystick Calibration/Connected");
    pad.Unplug();
    Frames(1);
    EXPECT_EQ(icon->GetSprite(), disconnected);
    EXPECT_EQ(caption->Term(), "Joystick Calibration/Disconnected");

    // The pulse dims the icon towards half-visible and back, over and over, also after a hide.
    float lowest = 1, highest = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            lowest = std::min(lowest, icon->GetColor().a);
            highest = std::max(highest, icon->GetColor().a);
        }
        EXPECT_LT(lowest, 0.5f);
        EXPECT_GT(highest, 0.95f);
        controls.Holder->SetActive(false);
        controls.Holder->SetActive(true);
        lowest = 1;
        highest = 0;
    }
}

}  // namespace
}  // namespace nimbrel::testing
