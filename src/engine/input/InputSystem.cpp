/*
 * Collects input from three sources (events forwarded by the window's host, simulated input and
 * SDL's own queue) and turns it into per-frame state. BeginFrame drives it: it clears last frame's
 * edges and sums, runs the sources through shared Apply functions, then reads the controller axes.
 * The static Input functions pass their calls to the current engine's InputSystem. Axis names
 * resolve to ids that index both the definitions and the simulated overrides. Controllers are
 * listed once StartControllers has succeeded, and connect and disconnect events are raised after
 * the list has changed.
 */
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/input/ControllerNames.h"

namespace nimbrel {
namespace {

// Starting and quitting use this same set, because SDL counts references for each subsystem and
// the two calls have to balance.
constexpr Uint32 CONTROLLER_SUBSYSTEMS = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// Consulted when a device is about to be opened, so changing it leaves controllers that are
// already open in the list.
std::atomic<bool> g_ignorePhysicalControllers{false};

// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so SDLK_c
// becomes KeyCode::A + 2. This needs KeyCode to keep those runs contiguous and in the same order.
// A key without a mapping becomes NONE, which ApplyKey ignores.
KeyCode FromSdlKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::ALPHA0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_RETURN:
            return KeyCode::RETURN;
        case SDLK_ESCAPE:
            return KeyCode::ESCAPE;
        case SDLK_AC_BACK:
            return KeyCode::ESCAPE;  // the phone's back key
        case SDLK_BACKSPACE:
            return KeyCode::BACKSPACE;
        case SDLK_TAB:
            return KeyCode::TAB;
        case SDLK_SPACE:
            return KeyCode::SPACE;
        case SDLK_DELETE:
            return KeyCode::DELETE;
        case SDLK_INSERT:
            return KeyCode::INSERT;
        case SDLK_HOME:
            return KeyCode::HOME;
        case SDLK_END:
            return KeyCode::END;
        case SDLK_PAGEUP:
            return KeyCode::PAGE_UP;
        case SDLK_PAGEDOWN:
            return KeyCode::PAGE_DOWN;
        case SDLK_UP:
            return KeyCode::UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::DOWN_ARROW;
        case SDLK_LEFT:
            return KeyCode::LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::RIGHT_ARROW;
        case SDLK_LCTRL:
            return KeyCode::LEFT_CONTROL;
        case SDLK_RCTRL:
            return KeyCode::RIGHT_CONTROL;
        case SDLK_LSHIFT:
            return KeyCode::LEFT_SHIFT;
        case SDLK_RSHIFT:
            return KeyCode::RIGHT_SHIFT;
        case SDLK_LALT:
            return KeyCode::LEFT_ALT;
        case SDLK_RALT:
            return KeyCode::RIGHT_ALT;
        case SDLK_KP_ENTER:
            return KeyCode::KEYPAD_ENTER;
        case SDLK_KP_PLUS:
            return KeyCode::KEYPAD_PLUS;
        case SDLK_KP_MINUS:
            return KeyCode::KEYPAD_MINUS;
        case SDLK_MINUS:
            return KeyCode::MINUS;
        case SDLK_EQUALS:
            return KeyCode::EQUALS;
        case SDLK_COMMA:
            return KeyCode::COMMA;
        case SDLK_PERIOD:
            return KeyCode::PERIOD;
        case SDLK_SLASH:
            return KeyCode::SLASH;
        default:
            return KeyCode::NONE;
    }
}

// The Sint16 range is lopsided, -32768 to 32767, hence one divisor for each sign.
float AxisFromSdl(Sint16 value) {
    // Both ends reach exactly ±1 and the centre reads exactly 0.
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}

}  // namespace

int MousePointerId(MouseButton button) {
    switch (button) {
        case MouseButton::LEFT:
            return POINTER_ID_MOUSE_LEFT;
        case MouseButton::RIGHT:
            return POINTER_ID_MOUSE_RIGHT;
        case MouseButton::MIDDLE:
            return POINTER_ID_MOUSE_MIDDLE;
    }
    return POINTER_ID_MOUSE_LEFT;
}

std::string ControllerAxisName(int axis) {
    return Str("Joystick Axis ", axis);
}

// The tables are indexed by distance from A, ALPHA0 and RETURN, so their order must match the
// KeyCode enumerators exactly. A value outside all three runs gives "None".
std::string_view KeyCodeName(KeyCode key) {
    static constexpr std::string_view LETTERS[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                   "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                   "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr std::string_view DIGITS[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                                  "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
    static constexpr std::string_view OTHERS[] = {
        "Return",      "Escape",      "Backspace",    "Tab",       "Space",      "Delete",      "Insert",
        "Home",        "End",         "PageUp",       "PageDown",  "UpArrow",    "DownArrow",   "LeftArrow",
        "RightArrow",  "LeftControl", "RightControl", "LeftShift", "RightShift", "LeftAlt",     "RightAlt",
        "F1",          "F2",          "F3",           "F4",        "F5",         "F6",          "F7",
        "F8",          "F9",          "F10",          "F11",       "F12",        "KeypadEnter", "KeypadPlus",
        "KeypadMinus", "Minus",       "Equals",       "Comma",     "Period",     "Slash"};
    const int k = static_cast<int>(key);
    const int a = static_cast<int>(KeyCode::A), d = static_cast<int>(KeyCode::ALPHA0);
    const int o = static_cast<int>(KeyCode::RETURN);
    if (k >= a && k < a + 26) return LETTERS[k - a];
    if (k >= d && k < d + 10) return DIGITS[k - d];
    if (k >= o && k < KEY_CODE_COUNT) return OTHERS[k - o];
    return "None";
}
// OTHERS has 41 entries. Adding a key after RETURN breaks the build here until the table and this
// number follow. The check covers the count, not the order.
static_assert(static_cast<int>(KeyCode::COUNT) - static_cast<int>(KeyCode::RETURN) == 41);

// ---------------------------------------------------------------------------------------------------------------
// Facade

InputSystem& Input::System() {
    // Looked up on each call, so the facade follows whichever engine is current instead of holding
    // on to one.
    return Engine::Current().GetSystem<InputSystem>();
}
bool Input::GetKey(KeyCode key) {
    return System().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return System().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return System().GetKeyUp(key);
}
bool Input::AnyKey() {
    return System().AnyKey();
}
bool Input::AnyKeyDown() {
    return System().AnyKeyDown();
}
Vector2 Input::MousePosition() {
    return System().MousePosition();
}
Vector2 Input::MouseScrollDelta() {
    return System().MouseScrollDelta();
}
bool Input::GetMouseButton(MouseButton b) {
    return System().GetMouseButton(b);
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return System().GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(MouseButton b) {
    return System().GetMouseButtonUp(b);
}
int Input::TouchCount() {
    return static_cast<int>(System().Touches().size());
}
const Touch& Input::GetTouch(int index) {
    // Static because the function returns a reference, and the out-of-range path needs an object
    // that outlives the call.
    static const Touch NO_TOUCH{};
    const auto& touches = System().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error(Str("Input :: GetTouch :: no touch at index ", index));
        return NO_TOUCH;
    }
    return touches[static_cast<size_t>(index)];
}
bool Input::HasFocus() {
    return System().HasFocus();
}
bool Input::PointerVisible() {
    return System().PointerVisible();
}
void Input::SetPointerVisible(bool visible) {
    System().SetPointerVisible(visible);
}
bool Input::PointerLocked() {
    return System().PointerLocked();
}
void Input::SetPointerLocked(bool locked) {
    System().SetPointerLocked(locked);
}
float Input::GetAxis(std::string_view name) {
    return System().GetAxis(name);
}
float Input::GetAxis(AxisId axis) {
    return System().GetAxis(axis);
}
AxisId Input::FindAxis(std::string_view name) {
    return System().FindAxis(name);
}
int Input::ControllerCount() {
    return System().ControllerCount();
}
const ControllerInfo& Input::GetController(int index) {
    return System().GetController(index);
}
void Input::SetPhysicalControllersIgnored(bool ignored) {
    g_ignorePhysicalControllers = ignored;
}
bool Input::PhysicalControllersIgnored() {
    return g_ignorePhysicalControllers;
}

// ---------------------------------------------------------------------------------------------------------------
// System

InputSystem::InputSystem() {
    // The table is empty at this point, so controller axis n gets AxisId n, 0 to 19, and the mouse
    // axes take the ids after them.
    for (int i = 0; i < DEFAULT_CONTROLLER_AXIS_COUNT; ++i) DefineControllerAxis(ControllerAxisName(i), i);
    DefineControllerAxis(MOUSE_X_AXIS, MOUSE_X_SOURCE);
    DefineControllerAxis(MOUSE_Y_AXIS, MOUSE_Y_SOURCE);
    DefineControllerAxis(MOUSE_WHEEL_AXIS, MOUSE_WHEEL_SOURCE);
    _forwarded.reserve(64);
    _processing.reserve(64);
    _simulated.reserve(16);
    _processingSimulated.reserve(16);
    _touches.reserve(10);
    _touchFingers.reserve(10);
}

InputSystem::~InputSystem() {
    // If controllers were never started, this object holds no subsystem reference and must not
    // give one back. Otherwise the joysticks are closed before the subsystem that owns them goes
    // down. No disconnect events are raised on this path.
    if (!_controllersStarted) return;
    for (OpenController& c : _controllers) SDL_JoystickClose(c.joystick);
    _controllers.clear();
    SDL_QuitSubSystem(CONTROLLER_SUBSYSTEMS);
}

void InputSystem::BeginFrame() {
    // This has to run before any event is applied, or it would wipe the edges and deltas that
    // belong to the new frame.
    BeginFrameState();
    // Swap out the queues first: a handler raised below may queue more, which then belongs to the next frame.
    _processing.swap(_forwarded);
    _processingSimulated.swap(_simulated);
    // Passing false keeps quit and focus changes from reaching the engine a second time, since the
    // host that forwarded these events deals with both itself.
    for (const SDL_Event& e : _processing) ProcessEvent(e, false);
    for (const Simulated& s : _processingSimulated) ApplySimulated(s);
    // Clearing keeps the capacity, and the emptied vectors become the incoming queues at the next
    // swap, so a steady frame allocates nothing for them.
    _processing.clear();
    _processingSimulated.clear();
    if (PumpsEvents()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) ProcessEvent(event, true);
    }
    // Tried again each frame because the video subsystem may come up after the wish was made.
    ApplyPointerVisibility();
    // Runs after the events, so controllers that they added or removed are already reflected in
    // the list.
    ReadControllerAxes();
}

// Resets what lasts a single frame: edges, deltas, scroll and text. Held keys and buttons stay as
// they are until a release arrives.
void InputSystem::BeginFrameState() {
    _keysDown.reset();
    _keysUp.reset();
    _buttonsDown.fill(false);
    _buttonsUp.fill(false);
    _scrollDelta = Vector2::Zero();
    _mouseDelta = Vector2::Zero();
    _textInput.clear();
    // Touches that ended last frame leave; the rest stand still until an event says otherwise.
    size_t kept = 0;
    // Compacts _touches and _touchFingers in place and in step, because entry i of one describes
    // entry i of the other. The write position never passes the read position, so no unread entry
    // is overwritten.
    for (size_t i = 0; i < _touches.size(); ++i) {
        Touch touch = _touches[i];
        ActiveTouch finger = _touchFingers[i];
        if (touch.Phase == TouchPhase::ENDED || touch.Phase == TouchPhase::CANCELED) continue;
        // Completes a tap that began and lifted within one frame: it shows BEGAN in frame 5, ENDED
        // in frame 6, and is dropped at the start of frame 7.
        touch.Phase = finger.endPending ? TouchPhase::ENDED : TouchPhase::STATIONARY;
        touch.DeltaPosition = Vector2::Zero();
        finger.endPending = false;
        _touches[kept] = touch;
        _touchFingers[kept] = finger;
        ++kept;
    }
    _touches.resize(kept);
    _touchFingers.resize(kept);
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    // Stores a copy and changes no input state, so the caller may reuse its event at once. SDL2
    // keeps typed text inside the event itself, so the copy holds that too.
    _forwarded.push_back(event);
}

bool InputSystem::PumpsEvents() {
    // Asked anew every frame, so this system stops polling as soon as the video subsystem is up
    // and the host takes over.
    return SDL_WasInit(SDL_INIT_EVENTS) && !SDL_WasInit(SDL_INIT_VIDEO);
}

// Input state is updated in the same way for both sources. ownPump is true for events this system
// polled itself, and then quit and focus changes are passed on to the engine as well.
void InputSystem::ProcessEvent(const SDL_Event& e, bool ownPump) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's auto-repeat is dropped here; a held key gives one key-down edge,
            // however long it is held.
            if (e.key.repeat == 0) ApplyKey(FromSdlKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // SDL can synthesise mouse events from touches and marks them with SDL_TOUCH_MOUSEID.
            // Those are skipped, or one finger would act as both a touch and a mouse.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                _mousePosition = WindowToScreen(e.motion.windowID, static_cast<float>(e.motion.x),
                                                static_cast<float>(e.motion.y), false);
                // Screen y grows upwards.
                _mouseDelta += Vector2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // already seen as a touch
            // These numbers are the MouseButton values and index the button arrays. Other buttons
            // give -1 and are dropped below.
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            const Vector2 at = WindowToScreen(e.button.windowID, static_cast<float>(e.button.x),
                                              static_cast<float>(e.button.y), false);
            if (button >= 0) ApplyMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, at);
            break;
        }
        case SDL_TEXTINPUT:
            // Appended, because several text events can arrive in one frame.
            _textInput += e.text.text;
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                _scrollDelta += Vector2(e.wheel.preciseX, e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                                     : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                              : TouchPhase::MOVED;
            // SDL reports finger positions as fractions of the window, hence the normalized flag.
            ApplyTouch(e.tfinger.fingerId, phase,
                       WindowToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ApplyFocus(true, ownPump);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ApplyFocus(false, ownPump);
            // data2 carries the new height. It is kept so that y can still be flipped when the
            // window cannot be looked up.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _windowHeightPoints = e.window.data2;
            break;
        case SDL_JOYDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is the instance
            // id. That is why the two cases look the controller up differently.
            if (_controllersStarted) OpenDevice(e.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            for (size_t i = 0; i < _controllers.size(); ++i)
                if (_controllers[i].info.InstanceId == e.jdevice.which) {
                    CloseController(i, "disconnected");
                    // CloseController has erased an entry, so the loop must not carry on with its
                    // old position. Instance ids are unique, so there is no second match to find.
                    break;
                }
            break;
        case SDL_QUIT:
            if (ownPump && Engine::HasCurrent()) Engine::Current().RequestQuit();
            break;
        default:
            break;
    }
}

// Edges are set when the held state changes, so a repeated press or a release without a press adds
// none. A press and release in the same frame leaves both edges set and the key not held, so a
// quick tap is still noticed.
void InputSystem::ApplyKey(KeyCode key, bool pressed) {
    const auto i = static_cast<size_t>(key);
    if (key == KeyCode::NONE || i >= _keysHeld.size()) return;
    if (pressed) {
        if (!_keysHeld[i]) _keysDown[i] = true;
        _keysHeld[i] = true;
    } else {
        if (_keysHeld[i]) _keysUp[i] = true;
        _keysHeld[i] = false;
    }
}

void InputSystem::MoveMouseTo(Vector2 position) {
    // A simulated move carries no relative motion, so the delta comes from the positions: from
    // (100, 50) to (130, 40) adds (30, -10). The old position must be read before it is
    // overwritten.
    _mouseDelta += position - _mousePosition;
    _mousePosition = position;
}

// Edges work as in ApplyKey. The button indexes the arrays unchecked, so it must be 0 to 2. The
// position is taken over without adding to the mouse delta.
void InputSystem::ApplyMouseButton(int button, bool pressed, Vector2 position) {
    _mousePosition = position;
    const auto b = static_cast<size_t>(button);
    if (pressed) {
        if (!_buttonsHeld[b]) _buttonsDown[b] = true;
        _buttonsHeld[b] = true;
    } else {
        if (_buttonsHeld[b]) _buttonsUp[b] = true;
        _buttonsHeld[b] = false;
    }
}

// Takes the lowest number not in the list: with touches 0 and 2 present the next finger gets 1. A
// touch that ended this frame still occupies its id until the next BeginFrame drops it, so two
// touches in the list do not share an id.
int InputSystem::FreeTouchId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Touch& t : _touches) used = used || t.FingerId == id;
        if (!used) return id;
    }
}

void InputSystem::ApplyTouch(int64_t finger, TouchPhase phase, Vector2 position) {
    // An index equal to the size means "not found". Touches that have already ended are passed
    // over, so a finger key that lands again in the same frame starts a new touch instead of
    // reviving the old one.
    size_t index = _touches.size();
    for (size_t i = 0; i < _touchFingers.size(); ++i)
        if (_touchFingers[i].finger == finger && _touches[i].Phase != TouchPhase::ENDED &&
            _touches[i].Phase != TouchPhase::CANCELED)
            index = i;
    if (phase == TouchPhase::BEGAN) {
        if (index != _touches.size()) return;  // a second landing of a finger we already track
        // Both vectors grow together here, which keeps their indices paired.
        _touches.push_back(Touch{FreeTouchId(), position, Vector2::Zero(), TouchPhase::BEGAN});
        _touchFingers.push_back(ActiveTouch{finger, false});
        return;
    }
    if (index == _touches.size()) return;  // motion or lift of a finger that never landed for us
    Touch& touch = _touches[index];
    // Movement adds up over the frame: x going from 10 to 14 and then to 19 leaves a delta of 9.
    touch.DeltaPosition += position - touch.Position;
    touch.Position = position;
    if (phase == TouchPhase::MOVED) {
        // A touch that began this frame stays BEGAN even if it moves, so handlers do not miss the
        // landing. The movement still shows in its delta.
        if (touch.Phase == TouchPhase::STATIONARY) touch.Phase = TouchPhase::MOVED;
        return;
    }
    // A finger that lands and lifts within one frame shows as began now and ended next frame, so that pointer
    // handlers see both.
    if (touch.Phase == TouchPhase::BEGAN)
        _touchFingers[index].endPending = true;
    else
        touch.Phase = phase;
}

void InputSystem::ApplyFocus(bool focused, bool notify) {
    // Repeated reports of the same focus end here, so components hear about changes alone. The new
    // state is stored before the engine is told, so a handler that asks HasFocus gets the new
    // answer.
    if (_focused == focused) return;
    _focused = focused;
    if (notify && Engine::HasCurrent()) Engine::Current().NotifyFocus(focused);
}

// Feeds the same Apply functions as real events, so tests follow the same edge and touch rules.
// Some fields do double duty: position carries the scroll delta, and pressed carries the focus
// state.
void InputSystem::ApplySimulated(const Simulated& s) {
    switch (s.kind) {
        case Simulated::Kind::KEY:
            ApplyKey(s.key, s.pressed);
            break;
        case Simulated::Kind::MOUSE_BUTTON:
            ApplyMouseButton(static_cast<int>(s.button), s.pressed, s.position);
            break;
        case Simulated::Kind::MOUSE_MOVE:
            MoveMouseTo(s.position);
            break;
        case Simulated::Kind::SCROLL:
            _scrollDelta += s.position;
            break;
        case Simulated::Kind::TOUCH:
            ApplyTouch(s.finger, s.phase, s.position);
            break;
        case Simulated::Kind::FOCUS:
            // No host reports a simulated focus change, so the engine is told from here.
            ApplyFocus(s.pressed, true);
            break;
        case Simulated::Kind::TEXT:
            _textInput += s.text;
            break;
    }
}

// Converts SDL's top-left origin to bottom-left pixels. In a window of 800x600 points and
// 1600x1200 pixels, the point (100, 150) becomes (200, 900), and the finger position (0.25, 0.25)
// becomes (400, 900).
Vector2 InputSystem::WindowToScreen(uint32_t windowId, float x, float y, bool normalized) {
    SDL_Window* window = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) {
        // Without a window, y is flipped with the last known height: 150 in a height of 600 gives
        // 450. If no height is known, or the position is a fraction, it passes through unchanged.
        if (normalized || _windowHeightPoints <= 0) return {x, y};
        return {x, static_cast<float>(_windowHeightPoints) - y};
    }
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GetWindowSizeInPixels(window, &pixelsW, &pixelsH);
    _windowHeightPoints = pointsH;
    if (normalized) return {x * static_cast<float>(pixelsW), (1.0f - y) * static_cast<float>(pixelsH)};
    // On high-density displays a point covers several pixels. The size test avoids dividing by
    // zero.
    const float scaleX = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
    const float scaleY = pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f;
    return {x * scaleX, (static_cast<float>(pointsH) - y) * scaleY};
}

void InputSystem::SetPointerVisible(bool visible) {
    _pointerVisible = visible;
    ApplyPointerVisibility();
}

void InputSystem::SetPointerLocked(bool locked) {
    if (_pointerLocked == locked) return;
    _pointerLocked = locked;
    // Relative mode needs a window; without one the wish is only recorded.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
        Log::Warning(Str("Input :: SetPointerLocked :: the pointer could not be ",
                         locked ? "locked" : "freed", ": ", SDL_GetError()));
}

void InputSystem::ApplyPointerVisibility() {
    // The cursor belongs to the video subsystem; remember the wish until a window exists.
    const int wanted = _pointerVisible ? 1 : 0;
    // _appliedPointerVisible holds what SDL was last told, so the call each frame costs no more
    // than a comparison while nothing changes.
    if (_appliedPointerVisible == wanted || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_ShowCursor(_pointerVisible ? SDL_ENABLE : SDL_DISABLE);
    _appliedPointerVisible = wanted;
}

// ---------------------------------------------------------------------------------------------------------------
// Axes

AxisId InputSystem::DefineControllerAxis(std::string name, int controllerAxis) {
    auto it = _axisIndex.find(name);
    if (it != _axisIndex.end()) {
        // Redefining a name swaps its source and keeps its id, so ids that callers resolved
        // earlier stay valid.
        _axes[static_cast<size_t>(it->second)].controllerAxis = controllerAxis;
        return it->second;
    }
    const AxisId id = static_cast<AxisId>(_axes.size());
    // The index entry copies the name, so it has to be made before the next line moves the name
    // away.
    _axisIndex.emplace(name, id);
    _axes.push_back(AxisDefinition{std::move(name), controllerAxis});
    // NaN stands for "no override". One slot is added for each axis, so an AxisId indexes both
    // vectors.
    _axisOverrides.push_back(std::numeric_limits<float>::quiet_NaN());
    return id;
}

AxisId InputSystem::FindAxis(std::string_view name) const {
    // Heterogeneous lookup needs a transparent hash; axis lookups are rare (resolved once), so a copy is
    // fine.
    auto it = _axisIndex.find(std::string(name));
    return it == _axisIndex.end() ? AXIS_NONE : it->second;
}

float InputSystem::GetAxis(AxisId axis) const {
    // This also covers AXIS_NONE (-1), so a caller may keep a failed lookup and simply read 0.
    if (axis < 0 || axis >= static_cast<AxisId>(_axes.size())) return 0;
    const float held = _axisOverrides[static_cast<size_t>(axis)];
    // A simulated value wins over any real source, mouse axes included.
    if (!std::isnan(held)) return held;
    // One number holds either a controller axis index or a mouse source constant, so those
    // constants must not match the index of a controller axis in use.
    const int source = _axes[static_cast<size_t>(axis)].controllerAxis;
    switch (source) {
        case MOUSE_X_SOURCE:
            return _mouseDelta.x * MOUSE_AXIS_PER_PIXEL;
        case MOUSE_Y_SOURCE:
            return _mouseDelta.y * MOUSE_AXIS_PER_PIXEL;
        case MOUSE_WHEEL_SOURCE:
            return _scrollDelta.y * MOUSE_AXIS_PER_PIXEL;
        default:
            // Named axes read the first listed controller. If there is none, or it has fewer axes,
            // the value is 0.
            return ControllerAxis(0, source);
    }
}

float InputSystem::GetAxis(std::string_view name) {
    const AxisId id = FindAxis(name);
    if (id == AXIS_NONE) {
        // insert reports whether the name is new, so an axis read every frame logs its error once.
        if (_unknownAxesLogged.insert(std::string(name)).second)
            Log::Error(Str("Input :: GetAxis :: no axis named '", name, "'; it reads 0"));
        return 0;
    }
    return GetAxis(id);
}

// ---------------------------------------------------------------------------------------------------------------
// Controllers

bool InputSystem::StartControllers() {
    // Repeated calls are harmless, which matters because ControllerService calls this each time it
    // is enabled. After a failure the flag is still false, so a later call tries again.
    if (_controllersStarted) return true;
    // Switches on a radio may be flipped while another window has the focus; their positions must be current
    // when the focus comes back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(CONTROLLER_SUBSYSTEMS) != 0) {
        Log::Error(
            Str("Input :: StartControllers :: SDL could not start its joystick support: ", SDL_GetError()));
        return false;
    }
    // Axis values are read from the device state each frame; the motion events would only fill the queue.
    for (Uint32 type : {SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION, SDL_CONTROLLERAXISMOTION,
                        SDL_CONTROLLERSENSORUPDATE})
        SDL_EventState(type, SDL_IGNORE);
    // Set before any device is opened: OpenDevice raises a connect event, and a handler that calls
    // back into StartControllers must find it already started.
    _controllersStarted = true;
    const int count = SDL_NumJoysticks();
    // SDL also queues added events for devices present at start-up. OpenDevice recognises them by
    // instance id, so these controllers are not listed twice.
    for (int i = 0; i < count; ++i) OpenDevice(i);
    return true;
}

void InputSystem::OpenDevice(int deviceIndex) {
    // A device index changes meaning as devices come and go, so the stable instance id is used for
    // the comparison.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;  // gone again before we got to it
    for (const OpenController& c : _controllers)
        if (c.info.InstanceId == id) return;
    const bool isVirtual = SDL_JoystickIsVirtual(deviceIndex) == SDL_TRUE;
    // Decided before opening, so an ignored device is not touched any further.
    if (g_ignorePhysicalControllers && !isVirtual) return;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) {
        Log::Warning(
            Str("Input :: OpenDevice :: controller ", deviceIndex, " could not be opened: ", SDL_GetError()));
        return;
    }
    OpenController c;
    c.joystick = joystick;
    const char* rawName = SDL_JoystickName(joystick);
    c.info.InstanceId = SDL_JoystickInstanceID(joystick);
    // SDL may return null for the name; an empty string takes its place. The hardware name below
    // is built from this cleaned name.
    c.info.Name = SanitizeControllerName(rawName ? rawName : "");
    c.info.VendorId = SDL_JoystickGetVendor(joystick);
    c.info.ProductId = SDL_JoystickGetProduct(joystick);
    c.info.HardwareName = HardwareName(c.info.VendorId, c.info.Name);
    // SDL returns a negative number on failure. Clamping it to 0 keeps the cast to size_t below
    // from turning into a huge allocation.
    c.info.AxisCount = std::max(0, SDL_JoystickNumAxes(joystick));
    c.info.ButtonCount = std::max(0, SDL_JoystickNumButtons(joystick));
    c.info.IsVirtual = isVirtual;
    c.axes.assign(static_cast<size_t>(c.info.AxisCount), 0.0f);
    // The current positions are read at once, so a connect handler sees real values instead of
    // zeros.
    for (int a = 0; a < c.info.AxisCount; ++a)
        c.axes[static_cast<size_t>(a)] = AxisFromSdl(SDL_JoystickGetAxis(joystick, a));
    _controllers.push_back(std::move(c));
    // A copy, because a handler may cause the controller list to change, which would leave a
    // reference into it dangling. The controller is listed before the event is raised, so handlers
    // can find it.
    const ControllerInfo info = _controllers.back().info;
    Log::Info(Str("Input :: controller connected: '", info.Name, "' (", info.HardwareName, ", ",
                  info.AxisCount, " axes)"));
    Input::OnControllerConnected.Invoke(info);
}

void InputSystem::CloseController(size_t index, const char* reason) {
    // The info is copied before its entry is erased, because the log line and the event still need
    // it. When handlers run, the controller has already left the list and the count is one lower.
    const ControllerInfo info = _controllers[index].info;
    SDL_JoystickClose(_controllers[index].joystick);
    // erase keeps the others in connection order, so when the first controller goes, the next one
    // takes over the named axes.
    _controllers.erase(_controllers.begin() + static_cast<std::ptrdiff_t>(index));
    Log::Info(Str("Input :: controller ", reason, ": '", info.Name, "'"));
    Input::OnControllerDisconnected.Invoke(info);
}

void InputSystem::ReadControllerAxes() {
    for (size_t i = 0; i < _controllers.size();) {
        OpenController& c = _controllers[i];
        // A controller pulled out between SDL's notice and ours reads as gone now, not as frozen values.
        if (!SDL_JoystickGetAttached(c.joystick)) {
            CloseController(i, "lost");
            // The next controller has moved into slot i, so i is not advanced. The reference c
            // must not be used after the close.
            continue;
        }
        for (size_t a = 0; a < c.axes.size(); ++a)
            c.axes[a] = AxisFromSdl(SDL_JoystickGetAxis(c.joystick, static_cast<int>(a)));
        ++i;
    }
}

const ControllerInfo& InputSystem::GetController(int index) const {
    static const ControllerInfo NO_CONTROLLER{};
    if (index < 0 || index >= ControllerCount()) {
        Log::Error(Str("Input :: GetController :: no controller at index ", index));
        return NO_CONTROLLER;
    }
    // The reference points into the list, so a controller connecting or leaving can invalidate it.
    // Copy the info to keep it.
    return _controllers[static_cast<size_t>(index)].info;
}

// Out-of-range requests read 0 without a log entry: the named axes go up to 19 whatever the
// hardware has, and they may be read every frame.
float InputSystem::ControllerAxis(int controller, int axis) const {
    if (controller < 0 || controller >= ControllerCount()) return 0;
    const auto& axes = _controllers[static_cast<size_t>(controller)].axes;
    if (axis < 0 || axis >= static_cast<int>(axes.size())) return 0;
    return axes[static_cast<size_t>(axis)];
}

// ---------------------------------------------------------------------------------------------------------------
// Test hooks

void InputSystem::SimulateKey(KeyCode key, bool pressed) {
    // Simulated input waits in a queue until the next BeginFrame, where it is applied after
    // forwarded events and before polled ones.
    _simulated.push_back(Simulated{Simulated::Kind::KEY, key, MouseButton::LEFT, pressed});
}
void InputSystem::SimulateMouseButton(MouseButton button, bool pressed, Vector2 position) {
    _simulated.push_back(Simulated{Simulated::Kind::MOUSE_BUTTON, KeyCode::NONE, button, pressed, position});
}
void InputSystem::SimulateMouseMove(Vector2 position) {
    _simulated.push_back(
        Simulated{Simulated::Kind::MOUSE_MOVE, KeyCode::NONE, MouseButton::LEFT, false, position});
}
void InputSystem::SimulateScroll(Vector2 delta) {
    _simulated.push_back(Simulated{Simulated::Kind::SCROLL, KeyCode::NONE, MouseButton::LEFT, false, delta});
}
void InputSystem::SimulateTouch(int64_t fingerKey, TouchPhase phase, Vector2 position) {
    _simulated.push_back(Simulated{Simulated::Kind::TOUCH, KeyCode::NONE, MouseButton::LEFT, false, position,
                                   fingerKey, phase});
}
void InputSystem::SimulateAxis(std::string_view name, float value) {
    const AxisId id = FindAxis(name);
    if (id == AXIS_NONE) {
        Log::Error(Str("Input :: SimulateAxis :: no axis named '", name, "'"));
        return;
    }
    // Unlike the other hooks this is not queued: it takes effect at once and lasts across frames
    // until ClearSimulatedAxes.
    _axisOverrides[static_cast<size_t>(id)] = value;
}
void InputSystem::ClearSimulatedAxes() {
    std::fill(_axisOverrides.begin(), _axisOverrides.end(), std::numeric_limits<float>::quiet_NaN());
}
void InputSystem::SimulateFocus(bool focused) {
    _simulated.push_back(Simulated{Simulated::Kind::FOCUS, KeyCode::NONE, MouseButton::LEFT, focused});
}

void InputSystem::SimulateText(std::string utf8) {
    Simulated s{Simulated::Kind::TEXT};
    s.text = std::move(utf8);
    _simulated.push_back(std::move(s));
}

void InputSystem::SetTextInputActive(bool active) {
    // Acts on changes alone, so repeated requests do not restart SDL's text input. Without the
    // video subsystem just the flag is recorded.
    if (active == _textInputActive) return;
    _textInputActive = active;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace nimbrel
