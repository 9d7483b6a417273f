/*
 * Steps the input manager through whole engine frames and checks which controllers it lists, which
 * index it picks and how long its buffer is. A test makes the manager with its inactive service
 * object, plugs virtual controllers and runs frames; the service's start, SDL's reports and the
 * manager's update happen inside those frames, so the frame counts matter. ListRecorder listens to
 * the static list event and reads the manager back inside the callback. That separates the state
 * at the announcement from the state after the frame's update.
 */
#include "controls/ControlsFixture.h"

using namespace nimbrel;
using nimbrel::testing::ControlsTest;
using nimbrel::testing::LogCapture;

namespace {

// Records every list announcement together with what a reader saw at that moment.
struct ListRecorder {
    // A snapshot taken inside the callback: the names are the event's argument, while index and
    // buffer length are read back from the manager and may be at different stages. A first
    // connection gives index 0 with length 0.
    struct Seen {
        std::vector<std::string> names;
        int index;
        size_t bufferLength;
    };
    std::vector<Seen> Events;
    InputManager* Manager = nullptr;

    // The recorder's address is both the subscription key and what the lambda captures, so a
    // recorder has to stay where it was built. Announcements made before its construction are not
    // replayed.
    explicit ListRecorder(InputManager* manager) : Manager(manager) {
        InputManager::OnConnectedJoysticksUpdated.Add(this, [this](const std::vector<std::string>& names) {
            // The buffer's length is copied as a number because the manager refills or empties the
            // buffer later in the same frame.
            Events.push_back({names, Manager->JoystickIndex(), Manager->ReadInput().size()});
        });
    }
    // The event is static and outlives the test, so without this a later announcement would call
    // into a destroyed recorder.
    ~ListRecorder() { InputManager::OnConnectedJoysticksUpdated.Remove(this); }
};

}  // namespace

// Needs no fixture, as the rule is a static function of the name alone. The names have the joined
// form "device - vendor device", so a word that occurs in the second half alone still decides.
TEST(InputManagerNames, RadiosAndGamepadsAreToldApartByTheirWords) {
    struct Case {
        const char* name;
        bool radio;
    };
    const std::vector<Case> cases = {
        {"FrSky Taranis Joystick - FrSky Taranis Joystick", true},
        {"EdgeTX Radiomaster TX16S Joystick - EdgeTX Radiomaster TX16S Joystick", true},
        {"Wireless Controller - Sony Wireless Controller", false},  // only the vendor word tells
        {"Controller - Microsoft Controller", false},
        {"XBOX WIRELESS CONTROLLER - XBOX WIRELESS CONTROLLER", false},  // any letter case
        {"DualShock 4 - DualShock 4", false},
        {"Dual Shock Clone - Dual Shock Clone", false},
        {"Gamepad 360 - Gamepad 360", false},
        {"Jumper T-Pro Toolbox - Jumper T-Pro Toolbox", false},  // "box" anywhere counts, as the rule says
        {"Generic USB Joystick - Generic USB Joystick", false},
        {"Steam Controller - Valve Steam Controller", false},
        {"Logitech Dual Action - Logitech Dual Action", false},
        {"Razer Wolverine - Razer Wolverine", false},
        {"PLAYSTATION(R)3 Controller - Sony PLAYSTATION(R)3 Controller", false},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed name tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(InputManager::IsRadioName(c.name), c.radio) << c.name;
}

// The unplugging and the new plugging fall between the same two frames. The list must therefore
// lose one name and gain another in a single step, and a size of 1 shows that the radio's entry is
// gone.
TEST_F(ControlsTest, ARadioAndAGamepadAreClassifiedFromTheirServiceNames) {
    InputManager* manager = MakeInputManager();
    VirtualController& radio = Plug(Radio());
    // One frame covers both the service's start and SDL's report of the radio.
    Frames(1);
    ASSERT_EQ(manager->PossibleInputs().size(), 1u);
    EXPECT_EQ(manager->PossibleInputs()[0], "FrSky Taranis Joystick - FrSky Taranis Joystick");
    EXPECT_TRUE(manager->IsJoystickRadio());

    // Swapped for a gamepad: the first controller is now the gamepad, named with its vendor's word.
    radio.Unplug();
    Plug(Gamepad());
    Frames(1);
    ASSERT_EQ(manager->PossibleInputs().size(), 1u);
    EXPECT_EQ(manager->PossibleInputs()[0], "Wireless Controller - Sony Wireless Controller");
    EXPECT_FALSE(manager->IsJoystickRadio());
}

// The recorder subscribes before the first frame, so it catches the announcement made by the
// service's own start. Even an empty list is announced, which lets a listener tell "no
// controllers" from "not started yet".
TEST_F(ControlsTest, NoControllerAtStartAnnouncesAnEmptyListOnceInitialised) {
    InputManager* manager = MakeInputManager();
    ListRecorder recorder(manager);
    EXPECT_TRUE(recorder.Events.empty());  // nothing before the service starts
    Frames(1);
    ASSERT_EQ(recorder.Events.size(), 1u);
    EXPECT_TRUE(recorder.Events[0].names.empty());
    EXPECT_EQ(manager->JoystickIndex(), -1);
    EXPECT_FALSE(manager->IsAnyJoystickConnected());
    Frames(2);
    EXPECT_TRUE(manager->ReadInput().empty());
}

// The index moves with the connection event, the buffer in the manager's update later in that
// frame. Inside one Frames(1) the recorder thus sees the old length and the test the new one: 0
// then 20 on plugging, 20 then 0 on unplugging.
TEST_F(ControlsTest, BufferFollowsTheIndexOneFrameUpdateLater) {
    InputManager* manager = MakeInputManager();
    // Lets the start-up announcement of the empty list pass before the recorder exists, so that
    // its events count from the radio on.
    Frames(1);
    ListRecorder recorder(manager);
    std::vector<int> indexChanges;
    // The vector's address serves as the key. The lambda holds the vector by reference, so the
    // handler has to be removed before the vector goes out of scope.
    InputManager::OnInputIndexChanged.Add(&indexChanges, [&](int index) { indexChanges.push_back(index); });

    VirtualController& radio = Plug(Radio());
    radio.SetAxis(3, 1.0f);
    Frames(1);
    // First connection: announced at once with index 0 while the buffer is still empty ...
    ASSERT_EQ(recorder.Events.size(), 1u);
    EXPECT_EQ(recorder.Events[0].index, 0);
    EXPECT_EQ(recorder.Events[0].bufferLength, 0u);
    // ... and 20 long once the frame's update has run, whatever the radio's own axis count.
    ASSERT_EQ(manager->ReadInput().size(), 20u);
    EXPECT_FLOAT_EQ(manager->ReadInput()[3], 1.0f);
    // The radio has axes 0 to 7; a slot past them reads 0 and does not shorten the buffer.
    EXPECT_EQ(manager->ReadInput()[9], 0.0f);

    radio.Unplug();
    Frames(1);
    // Last disconnection: index -1 at once, the reader still sees the last values ...
    ASSERT_EQ(recorder.Events.size(), 2u);
    EXPECT_EQ(recorder.Events[1].index, -1);
    EXPECT_EQ(recorder.Events[1].bufferLength, 20u);
    // ... and an empty buffer from the update on.
    EXPECT_TRUE(manager->ReadInput().empty());
    // Idle frames add no index event, so the list below must still be just the two changes.
    Frames(2);
    InputManager::OnInputIndexChanged.Remove(&indexChanges);
    EXPECT_EQ(indexChanges, (std::vector<int>{0, -1}));
}

// Both radios drive axis 0, one to -1 and the other to 1, so the value in slot 0 shows which of
// them is being read.
TEST_F(ControlsTest, OnlyTheFirstOfTwoControllersIsReadAndUnpluggingTheSecondKeepsIt) {
    InputManager* manager = MakeInputManager();
    VirtualController& first = Plug(Radio("Radio One"));
    // The reference to the first radio survives this call: the fixture's vector holds unique_ptrs,
    // so growing it moves the pointers and not the controllers.
    VirtualController& second = Plug(Radio("Radio Two"));
    first.SetAxis(0, -1.0f);
    second.SetAxis(0, 1.0f);
    Frames(2);
    // Created after both connections, so the unplugging is the one event it should see.
    ListRecorder recorder(manager);
    ASSERT_EQ(manager->PossibleInputs().size(), 2u);
    EXPECT_EQ(manager->JoystickIndex(), 0);
    EXPECT_FLOAT_EQ(manager->ReadInput()[0], -1.0f);

    second.Unplug();
    Frames(1);
    ASSERT_EQ(recorder.Events.size(), 1u);
    EXPECT_EQ(recorder.Events[0].names, (std::vector<std::string>{"Radio One - Radio One"}));
    EXPECT_EQ(manager->JoystickIndex(), 0);
    EXPECT_EQ(manager->ReadInput().size(), 20u);
    EXPECT_FLOAT_EQ(manager->ReadInput()[0], -1.0f);
}

// An index of 0 does not promise any values: with no axes the buffer stays at length 0, so a
// reader has to check the length before using a slot.
TEST_F(ControlsTest, AControllerWithoutAxesLeavesTheBufferEmpty) {
    InputManager* manager = MakeInputManager();
    Plug({.Name = "Button Box Radio", .AxisCount = 0, .ButtonCount = 4});
    Frames(2);
    EXPECT_EQ(manager->JoystickIndex(), 0);
    EXPECT_TRUE(manager->ReadInput().empty());
}

// Switching the service object off and on initialises the service a second time. Handlers added
// twice would turn the one plugging below into two announcements.
TEST_F(ControlsTest, ServiceInitialisedTwiceRegistersItsHandlersOnce) {
    InputManager* manager = MakeInputManager();
    Frames(1);
    ServiceObject()->SetActive(false);
    ServiceObject()->SetActive(true);
    // Subscribes after the toggling so that an announcement caused by the reinitialisation is not
    // counted.
    ListRecorder recorder(manager);
    Plug(Radio());
    Frames(1);
    EXPECT_EQ(recorder.Events.size(), 1u);
}

// The radio is plugged while the manager is disabled, and that connection is not delivered later.
// The manager learns of it by rereading the whole list when the service initialises again.
TEST_F(ControlsTest, DisabledManagerHearsNothingAndReenabledOneHearsAgain) {
    InputManager* manager = MakeInputManager();
    Frames(1);
    ListRecorder recorder(manager);
    manager->SetEnabled(false);
    Plug(Radio());
    Frames(1);
    EXPECT_TRUE(recorder.Events.empty());
    manager->SetEnabled(true);
    // Re-enabling registers the initialised handler only; the list is read again when the service
    // reinitialises.
    ServiceObject()->SetActive(false);
    // Takes effect inside the call: the expectations below hold without another frame.
    ServiceObject()->SetActive(true);
    EXPECT_EQ(recorder.Events.size(), 1u);
    EXPECT_EQ(manager->PossibleInputs().size(), 1u);
}

TEST_F(ControlsTest, ReadoutTogglesOnLeftControlHeldAndDDown) {
    InputManager* manager = MakeInputManager();
    VirtualController& radio = Plug(Radio());
    radio.SetAxis(1, 1.0f);
    Frames(2);
    InputSystem& input = Input::System();
    // Lists just the keys that change in this step. The others keep their state from earlier
    // steps, so the rows depend on their order.
    struct Step {
        std::vector<std::pair<KeyCode, bool>> keys;
        bool shown;
    };
    const std::vector<Step> steps = {
        {{{KeyCode::D, true}}, false},                                  // D alone
        {{{KeyCode::D, false}, {KeyCode::LEFT_CONTROL, true}}, false},  // Left Control alone
        {{{KeyCode::D, true}}, true},  // D goes down while Left Control is held
        {{}, true},                    // holding both does not flip again
        {{{KeyCode::D, false}}, true},
        {{{KeyCode::D, true}}, false},  // and again: off
        {{{KeyCode::D, false}, {KeyCode::LEFT_CONTROL, false}, {KeyCode::RIGHT_CONTROL, true}}, false},
        {{{KeyCode::D, true}}, false},  // the right Control key is not the one
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        for (auto [key, pressed] : steps[i].keys) input.SimulateKey(key, pressed);
        Frames(1);
        EXPECT_EQ(manager->ShowDebugInput(), steps[i].shown) << "step " << i;
    }
    // The last step left the readout off, and then it has no labels although the buffer is filled.
    EXPECT_TRUE(manager->DebugReadout().empty());
    input.SimulateKey(KeyCode::LEFT_CONTROL, true);
    // D is still down from the last step. It needs a frame in the released state before the next
    // press counts as going down.
    input.SimulateKey(KeyCode::D, false);
    Frames(1);
    input.SimulateKey(KeyCode::D, true);
    Frames(1);
    const auto labels = manager->DebugReadout();
    ASSERT_EQ(labels.size(), 20u);
    EXPECT_EQ(labels[0].Text, "0");
    EXPECT_EQ(labels[1].Text, "1");
    EXPECT_FLOAT_EQ(labels[2].Y, 50.0f);
    EXPECT_FLOAT_EQ(labels[19].X, 10.0f);
    EXPECT_FLOAT_EQ(labels[19].Width, 100.0f);
    EXPECT_FLOAT_EQ(labels[19].Height, 20.0f);
}

// The three names cover three outcomes: slot 1 finds its axis, slot 2 has a name that matches
// none, and slots from 3 on have no name. The buffer keeps its 20 slots all the same.
TEST_F(ControlsTest, TooFewAxisNamesLeaveTheUnnamedSlotsAtZero) {
    LogCapture log;
    InputManager* manager = MakeInputManager();
    manager->SetAxisNames({ControllerAxisName(0), ControllerAxisName(1), "Missing Axis"});
    VirtualController& radio = Plug(Radio());
    // With all eight axes at 1, a 0 in slot 2 or 5 can come from the names alone and not from an
    // idle axis.
    for (int a = 0; a < 8; ++a) radio.SetAxis(a, 1.0f);
    Frames(2);
    const auto& buffer = manager->ReadInput();
    ASSERT_EQ(buffer.size(), 20u);
    EXPECT_FLOAT_EQ(buffer[1], 1.0f);
    EXPECT_EQ(buffer[2], 0.0f);  // named, but no such engine axis
    EXPECT_EQ(buffer[5], 0.0f);  // no name at all
    EXPECT_TRUE(log.Contains("Missing Axis"));
    EXPECT_TRUE(log.Contains("3 axis names for 20"));
}

// SetInputDeviceManager is not called here. The manager logs that and then behaves as with no
// controller: index -1 and an empty buffer.
TEST_F(ControlsTest, MissingServiceObjectIsLoggedNotFatal) {
    LogCapture log;
    auto* manager = GameObject::Create("Input Manager")->AddComponent<InputManager>();
    Frames(2);
    EXPECT_TRUE(log.Contains("no controller service object"));
    EXPECT_EQ(manager->JoystickIndex(), -1);
    EXPECT_TRUE(manager->ReadInput().empty());
}
