/*
 * Feeds keys, touches, mouse input, SDL events and virtual controllers into the input system and
 * checks what the static Input queries report. The usual path is to queue input on System(), run
 * Frames so that the engine takes it in, and then read Input; edges such as down and up last for
 * one frame. Controllers come into play after StartControllers or once a ControllerService is
 * enabled. Event handlers are registered under the fixture's address and removed by the same test,
 * because they refer to its locals. The name helpers are plain string functions and are tested
 * without the fixture.
 */
#include <SDL2/SDL.h>

#include <memory>

#include "engine/input/ControllerNames.h"
#include "engine/input/ControllerService.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualController.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace nimbrel;
using nimbrel::testing::EngineTest;
using nimbrel::testing::LogCapture;

namespace {

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Controllers plugged into the machine would shift indices, counts and axis values, so
        // only virtual ones may be seen.
        Input::SetPhysicalControllersIgnored(true);
    }
    InputSystem& System() { return Input::System(); }
};

// A non-zero repeat marks the extra key-down events SDL sends while a key stays held.
SDL_Event KeyEvent(SDL_Keycode sym, bool down, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

// Keeps the notifications in order, so a test can check how many arrived as well as their values.
struct FocusRecorder : Component {
    std::vector<bool> Seen;
    void OnApplicationFocus(bool focused) override { Seen.push_back(focused); }
};

}  // namespace

TEST_F(InputTest, KeyDownHeldAndUpEachLastTheirFrame) {
    // One step: the events fed in before a frame, then what W must read after it. The steps build
    // on each other, so their order matters: the second press is no new edge only because an
    // earlier step left W held.
    struct Frame {
        std::vector<std::pair<KeyCode, bool>> events;
        bool held, down, up;
    };
    const std::vector<Frame> frames = {
        {{{KeyCode::W, true}}, true, true, false},    // pressed
        {{}, true, false, false},                     // still held
        {{{KeyCode::W, true}}, true, false, false},   // a second press while held is no new edge
        {{{KeyCode::W, false}}, false, false, true},  // released
        {{}, false, false, false},                    // idle
        {{{KeyCode::W, true}, {KeyCode::W, false}}, false, true, true}  // tapped within one frame
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        // All events of a step go in before the frame runs. For the tap this leaves held false
        // while down and up are both true, so a press shorter than a frame is not lost.
        for (auto [key, pressed] : frames[i].events) System().SimulateKey(key, pressed);
        Frames(1);
        EXPECT_EQ(Input::GetKey(KeyCode::W), frames[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::W), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::W), frames[i].up) << "frame " << i;
        EXPECT_FALSE(Input::GetKey(KeyCode::S));
    }
    System().SimulateKey(KeyCode::LEFT_CONTROL, true);
    Frames(1);
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_TRUE(Input::AnyKeyDown());
    // A held key still counts for AnyKey, but its edge is over after one frame.
    Frames(1);
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_FALSE(Input::AnyKeyDown());
}

TEST_F(InputTest, SdlKeysMapToTheirCodesAndRepeatsAreNoPresses) {
    // Two SDL keys may share a code: both SDLK_ESCAPE and SDLK_AC_BACK give ESCAPE. That works in
    // this loop because each pass releases its key before the next one presses.
    const std::vector<std::pair<SDL_Keycode, KeyCode>> table = {{SDLK_w, KeyCode::W},
                                                                {SDLK_a, KeyCode::A},
                                                                {SDLK_z, KeyCode::Z},
                                                                {SDLK_0, KeyCode::ALPHA0},
                                                                {SDLK_LCTRL, KeyCode::LEFT_CONTROL},
                                                                {SDLK_RETURN, KeyCode::RETURN},
                                                                {SDLK_ESCAPE, KeyCode::ESCAPE},
                                                                {SDLK_AC_BACK, KeyCode::ESCAPE},
                                                                {SDLK_LEFT, KeyCode::LEFT_ARROW},
                                                                {SDLK_F12, KeyCode::F12}};
    for (auto [sym, code] : table) {
        System().HandleEvent(KeyEvent(sym, true));
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(code)) << KeyCodeName(code);
        // Same event type as a real press, with only the repeat field telling them apart. It must
        // neither raise a new edge nor end the hold.
        System().HandleEvent(KeyEvent(sym, true, 1));
        Frames(1);
        EXPECT_FALSE(Input::GetKeyDown(code)) << KeyCodeName(code) << " repeat";
        EXPECT_TRUE(Input::GetKey(code));
        System().HandleEvent(KeyEvent(sym, false));
        Frames(1);
        EXPECT_TRUE(Input::GetKeyUp(code));
        EXPECT_FALSE(Input::GetKey(code));
    }
    // A key we have no code for changes nothing.
    System().HandleEvent(KeyEvent(SDLK_CAPSLOCK, true));
    Frames(1);
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, TouchesGetSmallIdsAndWalkThroughTheirPhases) {
    InputSystem& input = System();
    // The raw pointer ids are arbitrary numbers. What Input reports are small ids given out by
    // arrival, so 9001 becomes 0 and 42 becomes 1.
    input.SimulateTouch(9001, TouchPhase::BEGAN, {100, 200});
    input.SimulateTouch(42, TouchPhase::BEGAN, {300, 400});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).FingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::BEGAN);

    // The delta is taken from the previous position: 110 - 100 = 10. The other finger got no
    // event, so it passes from BEGAN to STATIONARY by itself.
    input.SimulateTouch(9001, TouchPhase::MOVED, {110, 205});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::MOVED);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).DeltaPosition.x, 10);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::STATIONARY);

    // An ended touch stays listed for the frame that reports ENDED and is gone in the next. The
    // remaining touch then slides to index 0 but keeps finger id 1, so code that follows a finger
    // must compare ids and not indices.
    input.SimulateTouch(9001, TouchPhase::ENDED, {110, 205});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::ENDED);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 1);

    // The freed id is handed out again; no real pointer ever gets the reserved "none" id.
    input.SimulateTouch(7, TouchPhase::BEGAN, {0, 0});
    Frames(1);
    // The list is ordered by arrival, not by id: the new touch comes last although its id is the
    // lowest.
    EXPECT_EQ(Input::GetTouch(1).FingerId, 0);
    for (int i = 0; i < Input::TouchCount(); ++i) EXPECT_NE(Input::GetTouch(i).FingerId, POINTER_ID_NONE);
    for (auto b : {MouseButton::LEFT, MouseButton::RIGHT, MouseButton::MIDDLE})
        EXPECT_NE(MousePointerId(b), POINTER_ID_NONE);
}

TEST_F(InputTest, ATapWithinOneFrameShowsBeganThenEnded) {
    // Both events arrive before the same frame, but a touch can report just one phase at a time.
    // The end is therefore held back for a frame; otherwise code waiting for BEGAN would never
    // notice the tap.
    System().SimulateTouch(5, TouchPhase::BEGAN, {10, 10});
    System().SimulateTouch(5, TouchPhase::ENDED, {10, 10});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::BEGAN);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::ENDED);
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    System().SimulateMouseButton(MouseButton::RIGHT, true, {12, 34});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::RIGHT));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::RIGHT));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::LEFT));
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 34);
    System().SimulateMouseButton(MouseButton::RIGHT, false, {12, 34});
    // Scroll is an amount per frame, so it reads 2 once and falls back to 0 in the next frame
    // without a further event.
    System().SimulateScroll({0, 2});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::RIGHT));
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 0);
}

// Only the kind of window event is filled in; the window id stays zero.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

TEST_F(InputTest, FocusFromTheWindowHostUpdatesInputOnlyAndOwnPumpNotifiesOnChange) {
    auto* recorder = GameObject::Create("focus")->AddComponent<FocusRecorder>();
    EXPECT_TRUE(Input::HasFocus());
    // Forwarded by a window host, which tells the components itself.
    System().HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    EXPECT_FALSE(Input::HasFocus());
    EXPECT_TRUE(recorder->Seen.empty());

    // Without a window input pumps SDL itself and does the host's part, once per change.
    ASSERT_TRUE(System().StartControllers());
    // From here on events go through SDL's own queue and not through HandleEvent, so Frames has to
    // fetch them.
    ASSERT_TRUE(InputSystem::PumpsEvents());
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Focus was lost above, so the first gain is a change and the second is not. With the
    // simulated loss that makes three events but two notifications, true and then false.
    SDL_PushEvent(&gained);
    SDL_PushEvent(&gained);
    Frames(1);
    EXPECT_TRUE(Input::HasFocus());
    System().SimulateFocus(false);
    Frames(1);
    EXPECT_EQ(recorder->Seen, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, QuitIsTheHostsExceptWhenInputPumpsItself) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handed in directly, as a window host would do, the quit changes nothing here. The same event
    // taken from SDL's queue further down does request the quit, since no host is there to act on
    // it.
    System().HandleEvent(quit);
    Frames(1);
    EXPECT_FALSE(engine().QuitRequested());
    ASSERT_TRUE(System().StartControllers());
    SDL_PushEvent(&quit);
    Frames(1);
    EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(InputTest, PointerVisibilityIsKeptWithoutAWindow) {
    EXPECT_TRUE(Input::PointerVisible());
    // There is no window whose cursor could change, yet the setting must be stored and outlast a
    // frame.
    Input::SetPointerVisible(false);
    Frames(1);
    EXPECT_FALSE(Input::PointerVisible());
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    // The capture has to exist before the first lookup, because the second one adds no message.
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Throttle Wheel"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle Wheel"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    // The number in the name is the axis index. 19 is the last one accepted, and 20 gives
    // AXIS_NONE instead of an index out of range.
    EXPECT_EQ(Input::FindAxis("Joystick Axis 19"), 19);
    EXPECT_EQ(Input::FindAxis("Joystick Axis 20"), AXIS_NONE);
}

// ---------------------------------------------------------------------------------------------------------------
// Controllers

TEST(ControllerNames, HardwareNameIsTheVendorWordAndTheProductName) {
    // The expected name is the vendor's word, a space and the product. The word is left out when
    // the product already starts with it or when the id does not stand for one maker. An empty
    // product leaves the word alone, without a trailing space.
    struct Case {
        uint16_t vendor;
        const char* product;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0x054C, "Wireless Controller", "Sony Wireless Controller"},
        {0x045E, "Controller", "Microsoft Controller"},
        {0x046D, "Logitech Dual Action", "Logitech Dual Action"},  // no doubled vendor
        {0x28DE, "Steam Deck", "Valve Steam Deck"},
        {0x0483, "FrSky Taranis Joystick", "FrSky Taranis Joystick"},  // shared id: no word
        {0x1209, "EdgeTX Radiomaster TX16S Joystick", "EdgeTX Radiomaster TX16S Joystick"},
        {0x1532, "", "Razer"},
    };
    for (const Case& c : cases) EXPECT_EQ(HardwareName(c.vendor, c.product), c.expected) << c.product;
}

TEST(ControllerNames, NamesAreMadeValidUtf8) {
    // UTF-8 for U+FFFD, the replacement character. One is put in for each bad byte and not for
    // each bad sequence, so the overlong pair C0 AF gives two and the surrogate ED A0 80 gives
    // three.
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string raw, expected;
    };
    // The explicit length of 6 in the row with the zero byte keeps the text behind it, which a
    // plain literal would lose.
    const std::vector<Case> cases = {
        {"Taranis X9D", "Taranis X9D"},
        {"Funkfernsteuerung \xC3\xBC", "Funkfernsteuerung \xC3\xBC"},  // ü kept
        {"Radio \xF0\x9F\x8E\xAE", "Radio \xF0\x9F\x8E\xAE"},          // 4-byte sequence kept
        {"Bad \xFF byte", "Bad " + R + " byte"},                       // invalid lead
        {"Cut \xE2\x82", "Cut " + R + R},                              // truncated sequence
        {"Overlong \xC0\xAF", "Overlong " + R + R},                    // overlong slash
        {"Surrogate \xED\xA0\x80", "Surrogate " + R + R + R},          // UTF-16 surrogate
        {std::string("Nul\0in", 6), "Nul" + R + "in"},                 // control character
        {"Line\nbreak", "Line" + R + "break"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeControllerName(c.raw), c.expected) << c.raw;
    // Long names are cut on a character boundary.
    std::string longName;
    for (int i = 0; i < 200; ++i) longName += "\xC3\xBC";
    const std::string cut = SanitizeControllerName(longName);
    EXPECT_LE(cut.size(), MAX_CONTROLLER_NAME_BYTES);
    // A second pass must change nothing. Had the cut split one of the two-byte characters, the
    // lone lead byte would now be replaced and the strings would differ.
    EXPECT_EQ(SanitizeControllerName(cut), cut);
}

TEST_F(InputTest, VirtualControllerIsListedNamedAndRead) {
    // Attached before the pad, so the radio becomes controller 0, the one that the named axes
    // read.
    VirtualController radio({.Name = "FrSky Taranis Joystick", .VendorId = 0x0483, .AxisCount = 8});
    VirtualController pad({.Name = "Wireless Controller",
                           .VendorId = 0x054C,
                           .ProductId = 0x09CC,
                           .AxisCount = 6,
                           .ButtonCount = 4,
                           .Gamepad = true});
    ASSERT_TRUE(radio.IsAttached());
    std::vector<std::string> connected;
    // The fixture's address serves as the key under which Remove finds the handler again.
    Input::OnControllerConnected.Add(this,
                                     [&](const ControllerInfo& c) { connected.push_back(c.HardwareName); });
    ASSERT_TRUE(System().StartControllers());
    Frames(1);
    Input::OnControllerConnected.Remove(this);
    // Both were present before discovery started: announced once each, in connection order.
    EXPECT_EQ(connected, (std::vector<std::string>{"FrSky Taranis Joystick", "Sony Wireless Controller"}));
    ASSERT_EQ(Input::ControllerCount(), 2);
    EXPECT_EQ(Input::GetController(0).Name, "FrSky Taranis Joystick");
    EXPECT_EQ(Input::GetController(0).AxisCount, 8);
    EXPECT_TRUE(Input::GetController(1).IsVirtual);

    radio.SetAxis(2, 1.0f);
    radio.SetAxis(3, -1.0f);
    radio.SetAxis(4, 0.5f);
    pad.SetAxis(2, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Axis 2"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Axis 3"), -1.0f);
    // SDL axes are signed 16-bit values with steps of about 0.00003, so half deflection need not
    // come back as exactly 0.5.
    EXPECT_NEAR(Input::GetAxis(Input::FindAxis("Joystick Axis 4")), 0.5f, 1e-4f);
    EXPECT_EQ(Input::GetAxis("Joystick Axis 12"), 0.0f);  // beyond the radio's 8 axes
    // The named axes follow the first controller only.
    EXPECT_FLOAT_EQ(System().ControllerAxis(1, 2), 1.0f);
}

TEST_F(InputTest, UnplugRaisesDisconnectAndTheAxesReadZero) {
    // Discovery starts with nothing attached, so the radio below has to be noticed by a later
    // frame and not by the start itself.
    ASSERT_TRUE(System().StartControllers());
    std::vector<std::string> events;
    // The sign in front lets one list check both kinds of event and their order.
    Input::OnControllerConnected.Add(this, [&](const ControllerInfo& c) { events.push_back("+" + c.Name); });
    Input::OnControllerDisconnected.Add(this,
                                        [&](const ControllerInfo& c) { events.push_back("-" + c.Name); });
    {
        VirtualController radio({.Name = "Radio", .AxisCount = 4});
        radio.SetAxis(0, 1.0f);
        Frames(1);
        EXPECT_EQ(Input::ControllerCount(), 1);
        EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Axis 0"), 1.0f);
        // Axis 0 stands at full deflection when the device goes. The last value must not linger,
        // so the reading afterwards is 0.
        radio.Unplug();
        Frames(1);
    }
    Input::OnControllerConnected.Remove(this);
    Input::OnControllerDisconnected.Remove(this);
    EXPECT_EQ(events, (std::vector<std::string>{"+Radio", "-Radio"}));
    EXPECT_EQ(Input::ControllerCount(), 0);
    EXPECT_EQ(Input::GetAxis("Joystick Axis 0"), 0.0f);
}

TEST_F(InputTest, ControllerNameWithInvalidUtf8IsStoredSafely) {
    VirtualController radio({.Name = "Radio \xFF\xFE Joystick", .AxisCount = 2});
    ASSERT_TRUE(System().StartControllers());
    // No frame is run before this check, so StartControllers itself has to list what is already
    // attached.
    ASSERT_EQ(Input::ControllerCount(), 1);
    const std::string& name = Input::GetController(0).Name;
    // Sanitising leaves valid names alone, so equality shows that the stored name was cleaned on
    // its way in. The text after the bad bytes must survive as well.
    EXPECT_EQ(SanitizeControllerName(name), name);
    EXPECT_NE(name.find("Joystick"), std::string::npos);
}

TEST_F(InputTest, ControllerServiceInitialisesOnEveryEnableAndRelaysOnlyWhileEnabled) {
    int initialized = 0, connected = 0;
    ControllerService::OnInitialized.Add(this, [&] { ++initialized; });
    ControllerService::OnControllerConnected.Add(this, [&](const ControllerInfo&) { ++connected; });
    GameObject* object = GameObject::Create("Controller Service");
    // The object is switched off before the component is added, so the first initialisation can be
    // traced to enabling and not to AddComponent.
    object->SetActive(false);
    auto* service = object->AddComponent<ControllerService>();
    EXPECT_EQ(initialized, 0);
    object->SetActive(true);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(service->IsInitialized());
    {
        VirtualController first({.Name = "First"});
        Frames(1);
        EXPECT_EQ(connected, 1);
        EXPECT_EQ(service->ControllerCount(), 1);
        // While the object is off, the second controller connects without an event from the
        // service, and connected stays at 1. After enabling, the service counts both, so the
        // missed one still shows up in ControllerCount.
        object->SetActive(false);
        VirtualController second({.Name = "Second"});
        Frames(1);
        EXPECT_EQ(connected, 1);
        object->SetActive(true);
        // No frame has run since SetActive, so enabling must initialise at once.
        EXPECT_EQ(initialized, 2);
        EXPECT_EQ(service->ControllerCount(), 2);
    }
    ControllerService::OnInitialized.Remove(this);
    ControllerService::OnControllerConnected.Remove(this);
}

TEST_F(InputTest, SimulatedAxisHoldsAnExactValueUntilCleared) {
    VirtualController radio({.Name = "Radio", .AxisCount = 4});
    ASSERT_TRUE(System().StartControllers());
    radio.SetAxis(1, -1.0f);
    // The simulated value hides the device's -1. It does not pass through the device's 16-bit
    // steps, so the comparison can be exact.
    System().SimulateAxis("Joystick Axis 1", 0.25f);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Joystick Axis 1"), 0.25f);
    System().ClearSimulatedAxes();
    // Clearing works without another frame, and the device's own value shows again.
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Axis 1"), -1.0f);
}
