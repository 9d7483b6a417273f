#pragma once
// The input engine system behind Input (see Input.h for the event-pump contract and the conventions). One per
// Engine, created on first use by Engine::GetSystem<InputSystem>(); SDL is only touched once something needs
// it.
#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

union SDL_Event;

namespace nimbrel {

class InputSystem final : public EngineSystem {
public:
    // First system of the frame: everything else reads the state of this frame.
    static constexpr int ORDER = -1000;

    InputSystem();
    ~InputSystem() override;

    int Order() const override { return ORDER; }
    void BeginFrame() override;

    // An event the window host polled, queued for the next BeginFrame (see Input.h: who pumps).
    void HandleEvent(const SDL_Event& event);
    // True while this module pumps SDL's events itself: SDL's events are up and there is no window.
    static bool PumpsEvents();

    // Keyboard.
    bool GetKey(KeyCode key) const { return Bit(_keysHeld, key); }
    bool GetKeyDown(KeyCode key) const { return Bit(_keysDown, key); }
    bool GetKeyUp(KeyCode key) const { return Bit(_keysUp, key); }
    bool AnyKey() const { return _keysHeld.any(); }
    bool AnyKeyDown() const { return _keysDown.any(); }

    // Mouse.
    Vector2 MousePosition() const { return _mousePosition; }
    Vector2 MouseScrollDelta() const { return _scrollDelta; }
    // How far the mouse moved this frame, in pixels (x right, y up); also while the pointer is locked.
    Vector2 MouseDelta() const { return _mouseDelta; }
    bool GetMouseButton(MouseButton b) const { return _buttonsHeld[static_cast<int>(b)]; }
    bool GetMouseButtonDown(MouseButton b) const { return _buttonsDown[static_cast<int>(b)]; }
    bool GetMouseButtonUp(MouseButton b) const { return _buttonsUp[static_cast<int>(b)]; }

    // Touches of this frame, including those that ended in it.
    const std::vector<Touch>& Touches() const { return _touches; }

    // Text typed during this frame (UTF-8, as the platform composed it), for text fields.
    const std::string& TextInput() const { return _textInput; }
    // Asks the platform for text entry (phones show their keyboard); desktops deliver text either way.
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return _textInputActive; }

    bool HasFocus() const { return _focused; }
    bool PointerVisible() const { return _pointerVisible; }
    void SetPointerVisible(bool visible);
    // A locked pointer stays where it is and hides; the mouse still moves the mouse axes.
    bool PointerLocked() const { return _pointerLocked; }
    void SetPointerLocked(bool locked);

    // Axes.
    AxisId FindAxis(std::string_view name) const;
    float GetAxis(AxisId axis) const;
    float GetAxis(std::string_view name);
    // Adds (or re-points) a named axis on the first controller's axis `controllerAxis`.
    AxisId DefineControllerAxis(std::string name, int controllerAxis);
    // The mouse axes, defined from the start: movement this frame, MOUSE_AXIS_PER_PIXEL per pixel, and the
    // wheel, MOUSE_AXIS_PER_PIXEL per notch.
    static constexpr const char* MOUSE_X_AXIS = "Mouse X";
    static constexpr const char* MOUSE_Y_AXIS = "Mouse Y";
    static constexpr const char* MOUSE_WHEEL_AXIS = "Mouse ScrollWheel";
    static constexpr float MOUSE_AXIS_PER_PIXEL = 0.1f;

    // Controllers. Discovery starts lazily: SDL's joystick, game-controller and event subsystems come up on
    // the first call (without a window). Returns false when SDL refuses; the failure is logged and there are
    // no controllers.
    bool StartControllers();
    bool ControllersStarted() const { return _controllersStarted; }
    int ControllerCount() const { return static_cast<int>(_controllers.size()); }
    const ControllerInfo& GetController(int index) const;
    // Raw value in -1..1 of one axis of one connected controller, as read at this frame's BeginFrame; 0 when
    // either does not exist.
    float ControllerAxis(int controller, int axis) const;

    // Test hooks: queued like platform events and applied in order at the next BeginFrame.
    void SimulateKey(KeyCode key, bool pressed);
    void SimulateMouseButton(MouseButton button, bool pressed, Vector2 position);
    void SimulateMouseMove(Vector2 position);
    void SimulateScroll(Vector2 delta);
    // fingerKey identifies the finger across calls (any number, like SDL's finger ids).
    void SimulateTouch(int64_t fingerKey, TouchPhase phase, Vector2 position);
    void SimulateFocus(bool focused);
    void SimulateText(std::string utf8);
    // Holds a named axis at an exact value (from now until cleared), whatever the controller reports; the
    // controller list is not affected.
    void SimulateAxis(std::string_view name, float value);
    void ClearSimulatedAxes();

private:
    struct Simulated {
        enum class Kind : uint8_t { KEY, MOUSE_BUTTON, MOUSE_MOVE, SCROLL, TOUCH, FOCUS, TEXT } kind;
        KeyCode key = KeyCode::NONE;
        MouseButton button = MouseButton::LEFT;
        bool pressed = false;
        Vector2 position;
        int64_t finger = 0;
        TouchPhase phase = TouchPhase::BEGAN;
        std::string text;
    };
    struct OpenController {
        _SDL_Joystick* joystick = nullptr;
        ControllerInfo info;
        std::vector<float> axes;
    };
    struct ActiveTouch {
        int64_t finger = 0;
        bool endPending = false;
    };
    struct AxisDefinition {
        std::string name;
        int controllerAxis = 0;  // or one of the mouse sources below
    };
    static constexpr int MOUSE_X_SOURCE = -2;
    static constexpr int MOUSE_Y_SOURCE = -3;
    static constexpr int MOUSE_WHEEL_SOURCE = -4;

    static bool Bit(const std::bitset<KEY_CODE_COUNT>& set, KeyCode key) {
        const auto i = static_cast<size_t>(key);
        return i < set.size() && set[i];
    }

    void BeginFrameState();
    // ownPump: the event was polled here, so this module also does the host's part (quit, focus
    // notification).
    void ProcessEvent(const SDL_Event& event, bool ownPump);
    void ApplyKey(KeyCode key, bool pressed);
    void ApplyMouseButton(int button, bool pressed, Vector2 position);
    void ApplyTouch(int64_t finger, TouchPhase phase, Vector2 position);
    void ApplyFocus(bool focused, bool notify);
    void ApplySimulated(const Simulated& s);
    Vector2 WindowToScreen(uint32_t windowId, float x, float y, bool normalized);
    void ApplyPointerVisibility();
    void MoveMouseTo(Vector2 position);

    void OpenDevice(int deviceIndex);
    void CloseController(size_t index, const char* reason);
    void ReadControllerAxes();
    int FreeTouchId() const;

    bool _controllersStarted = false;
    bool _focused = true;
    bool _pointerVisible = true;
    int _appliedPointerVisible = -1;
    bool _pointerLocked = false;

    std::bitset<KEY_CODE_COUNT> _keysHeld, _keysDown, _keysUp;
    std::array<bool, MOUSE_BUTTON_COUNT> _buttonsHeld{}, _buttonsDown{}, _buttonsUp{};
    Vector2 _mousePosition;
    Vector2 _scrollDelta;
    Vector2 _mouseDelta;
    std::string _textInput;
    bool _textInputActive = false;
    std::vector<Touch> _touches;
    std::vector<ActiveTouch> _touchFingers;  // parallel to _touches

    std::vector<OpenController> _controllers;
    std::vector<AxisDefinition> _axes;
    std::vector<float> _axisOverrides;  // per axis; NaN when not held
    std::unordered_map<std::string, AxisId> _axisIndex;
    std::unordered_set<std::string> _unknownAxesLogged;

    std::vector<SDL_Event> _forwarded;
    std::vector<Simulated> _simulated;
    std::vector<SDL_Event> _processing;
    std::vector<Simulated> _processingSimulated;

    // Last window size seen, for windows the pump no longer knows.
    int _windowHeightPoints = 0;
};

}  // namespace nimbrel
