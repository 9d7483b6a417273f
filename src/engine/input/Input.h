#pragma once
// The engine's input over SDL2: keyboard, mouse, touches, application focus, pointer visibility and game
// controllers.
//
// Who pumps SDL's events (exactly one side, never both, or each would lose the events the other took):
//  - With a window (SDL's video subsystem is up) the window module's host pumps, once per frame before the
//  engine
//    steps. It handles quit and focus itself (RequestQuit, Engine::NotifyFocus) and hands every event it
//    polled to InputSystem::HandleEvent (Input::System().HandleEvent(event) from the window's event relay);
//    forwarded events update input state only, at the next BeginFrame.
//  - Without a window (the headless host, tests, a controller-only setup) this module pumps:
//  InputSystem::BeginFrame
//    polls every pending event whenever SDL's event subsystem is up (the controller service brings it up with
//    the joystick subsystem), and then also does the host's part: SDL_QUIT asks the engine to quit and focus
//    changes reach every component.
//
// Frame semantics: a key or button "went down" / "went up" during exactly the frame whose BeginFrame handled
// the event; held state lasts until the release arrives. Without a window the application counts as focused.
//
// Coordinates: pointer and touch positions are in window pixels with the origin at the bottom-left corner, y
// up (the screen space of the UI canvas). Without a window there is nothing to measure and SDL's coordinates
// pass through unchanged.
//
// Pointer ids: touches get the small ids 0, 1, 2 ... (the lowest free one when the finger lands); the mouse
// buttons have the fixed ids below. POINTER_ID_NONE is never given to a real pointer, so code may use it for
// "no owner".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

struct _SDL_Joystick;

namespace nimbrel {

inline constexpr int POINTER_ID_NONE = -2;
inline constexpr int POINTER_ID_MOUSE_LEFT = -1;
inline constexpr int POINTER_ID_MOUSE_RIGHT = -3;
inline constexpr int POINTER_ID_MOUSE_MIDDLE = -4;

enum class MouseButton : uint8_t { LEFT = 0, RIGHT = 1, MIDDLE = 2 };
inline constexpr int MOUSE_BUTTON_COUNT = 3;
int MousePointerId(MouseButton button);

enum class TouchPhase : uint8_t { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

struct Touch {
    int FingerId = 0;
    Vector2 Position;
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::BEGAN;
};

// A connected game controller, as the controller service lists it.
struct ControllerInfo {
    int InstanceId = -1;       // SDL's joystick instance id: unique for the run, never reused
    std::string Name;          // the driver's product name (made safe, see ControllerNames.h)
    std::string HardwareName;  // vendor word + product name
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    int AxisCount = 0;
    int ButtonCount = 0;
    bool IsVirtual = false;
};

// Named axes resolve once to an id so that per-frame reads need no string lookup.
using AxisId = int;
inline constexpr AxisId AXIS_NONE = -1;
// The default axis configuration names the first controller's axes "Joystick Axis 0" to "Joystick Axis 19".
inline constexpr int DEFAULT_CONTROLLER_AXIS_COUNT = 20;
std::string ControllerAxisName(int axis);

class InputSystem;

// What system code calls: the current engine's input, read through static functions.
class Input {
public:
    static InputSystem& System();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();

    static Vector2 MousePosition();
    static Vector2 MouseScrollDelta();
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);

    static int TouchCount();
    static const Touch& GetTouch(int index);

    static bool HasFocus();
    static bool PointerVisible();
    static void SetPointerVisible(bool visible);
    static bool PointerLocked();
    static void SetPointerLocked(bool locked);

    // Value in -1..1 of a named axis; an unknown name reads 0 and is logged once.
    static float GetAxis(std::string_view name);
    static float GetAxis(AxisId axis);
    static AxisId FindAxis(std::string_view name);

    // Connected controllers in the order they were connected; the first one drives the named axes.
    static int ControllerCount();
    static const ControllerInfo& GetController(int index);

    // Raised from BeginFrame when SDL reports a controller coming or going (and for the controllers already
    // present when discovery starts).
    static inline Event<const ControllerInfo&> OnControllerConnected;
    static inline Event<const ControllerInfo&> OnControllerDisconnected;

    // Tests and the benchmark ignore real controllers plugged into the machine, so only virtual ones are
    // listed. Process-wide; takes effect for controllers discovered afterwards.
    static void SetPhysicalControllersIgnored(bool ignored);
    static bool PhysicalControllersIgnored();
};

}  // namespace nimbrel
