#pragma once
// Knows which game controllers are connected (radios and gamepads alike), always works with the first one,
// copies its axes into a buffer of 20 values when asked, tells a radio from a gamepad by its name, and
// announces every change of the controller list. It gives the values no meaning: the stick pipeline and the
// calibration do.
//
// Scene wiring: the controller service's object (engine ControllerService) comes inactive with the scene and
// is handed over with SetInputDeviceManager before the first frame; Start activates it, and the list is first
// read when the service reports that it is initialised.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"

namespace nimbrel {

class InputManager : public Singleton<InputManager> {
public:
    // Before the stick pipeline, which reads the buffer every frame.
    static constexpr int EXECUTION_ORDER = -200;
    static constexpr int AXIS_BUFFER_LENGTH = 20;
    // A controller whose name holds any of these words (any letter case) is a gamepad; otherwise a radio.
    static constexpr std::array<std::string_view, 13> SUPPORTED_BUT_NOT_PREFFERED{
        "sony",  "microsoft", "playstation", "dualshock", "dual shock", "360",  "xbox",
        "x box", "box",       "generic",     "logitech",  "razer",      "steam"};

    static inline Event<int> OnInputIndexChanged;
    static inline Event<const std::vector<std::string>&> OnConnectedJoysticksUpdated;

    void SetInputDeviceManager(GameObject* serviceObject) { _gameObjectInputDeviceManager = serviceObject; }
    // The engine axes copied into the buffer, slot by slot (by default the first controller's axes 0 to 19).
    const std::vector<std::string>& AxisNames() const { return _axisNames; }
    void SetAxisNames(std::vector<std::string> names);

    bool IsAnyJoystickConnected() const { return _joystickIndex != -1; }
    int JoystickIndex() const { return _joystickIndex; }
    // "<service name> - <hardware name>" of every connected controller, in the service's order.
    const std::vector<std::string>& PossibleInputs() const { return _possibleInputs; }
    // Defined while a controller is selected (callers check IsAnyJoystickConnected first); true without one.
    bool IsJoystickRadio() const;
    static bool IsRadioName(std::string_view name);

    // The buffer, refreshed from the selected controller; the manager's own, not a copy.
    const std::vector<float>& ReadInput();

    // Handlers of the controller service's events.
    void ControllersInitializedCallback();
    void ControllerConnectedCallback(const ControllerInfo& info);
    void ControllerDisconnectedCallback(const ControllerInfo& info);

    // Diagnostic readout: one label per buffer value, in screen pixels from the top-left, drawn by the
    // immediate-mode GUI pass while it is on. Empty while the readout is off.
    struct ReadoutLabel {
        float X, Y, Width, Height;
        std::string Text;
    };
    bool ShowDebugInput() const { return _showDebugInput; }
    std::vector<ReadoutLabel> DebugReadout();
    void OnGUI();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

protected:
    void Initialize() override;

private:
    using ReadoutBuffer = std::array<char, 32>;
    static Rect ReadoutRect(size_t index);
    // The value's default number text (shortest form that reads back).
    static std::string_view ReadoutText(float value, ReadoutBuffer& buffer);
    void Subscribe(bool subscribe);
    // The connect and disconnect events, heard once the service has listed what is plugged in.
    void HookControllerChanges(bool hook);
    void ReadAllConnectedJoysticks();
    void JoystickIndexChanged();
    void ResolveAxes();

    KeyCode _keyCodeLeftCtrl = KeyCode::LEFT_CONTROL;
    KeyCode _keyCodeD = KeyCode::D;
    Ref<GameObject> _gameObjectInputDeviceManager;
    std::vector<std::string> _possibleInputs;
    int _joystickIndex = -1;
    std::vector<std::string> _axisNames;
    std::vector<AxisId> _axisIds;
    bool _axisIdsResolved = false;
    bool _subscribed = false;
    std::vector<float> _readInput;
    int _previousFrameJoystickIndex = -1;
    bool _showDebugInput = false;
};

}  // namespace nimbrel
