/*
 * Keeps a list of connected controllers, selects its first entry and copies that controller's axes
 * into a shared float buffer. Controller events rebuild the list and announce it at once; the next
 * Update notices a changed index, sizes the buffer and announces the index. ReadInput then fills
 * the buffer in place through axis ids that are looked up on the first read after the names
 * change. The debug readout goes through ReadInput as well, so showing it refreshes the same
 * buffer.
 */
#include "controls/InputManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/input/ControllerService.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GUI.h"

namespace nimbrel {

// Names given through SetAxisNames before this runs are kept; the engine's default names are used
// only when there are none.
void InputManager::Initialize() {
    Singleton::Initialize();
    _possibleInputs.clear();
    _readInput.clear();
    if (_axisNames.empty()) {
        std::vector<std::string> names;
        for (int i = 0; i < AXIS_BUFFER_LENGTH; ++i) names.push_back(ControllerAxisName(i));
        SetAxisNames(std::move(names));
    }
}

// A short list is accepted: with 8 names, slots 8 to 19 read 0. The ids belong to the old names,
// so they are looked up again on the next read.
void InputManager::SetAxisNames(std::vector<std::string> names) {
    if (names.size() < static_cast<size_t>(AXIS_BUFFER_LENGTH))
        Log::Warning(Str("InputManager :: SetAxisNames :: ", names.size(), " axis names for ",
                         AXIS_BUFFER_LENGTH, " buffer slots; the slots without a name read 0"));
    _axisNames = std::move(names);
    _axisIdsResolved = false;
}

void InputManager::OnEnable() {
    Subscribe(true);
}

void InputManager::OnDisable() {
    Subscribe(false);
}

void InputManager::Subscribe(bool subscribe) {
    ControllerService::OnInitialized.Hook(this, &InputManager::ControllersInitializedCallback, subscribe);
    if (subscribe) {
        GUI::Add(this, &InputManager::OnGUI);
        return;
    }
    GUI::Remove(this, &InputManager::OnGUI);
    HookControllerChanges(false);
}

void InputManager::HookControllerChanges(bool hook) {
    // Lets callers unhook without knowing whether the events were ever hooked.
    if (!hook && !_subscribed) return;
    ControllerService::OnControllerConnected.Hook(this, &InputManager::ControllerConnectedCallback, hook);
    ControllerService::OnControllerDisconnected.Hook(this, &InputManager::ControllerDisconnectedCallback,
                                                     hook);
    _subscribed = hook;
}

void InputManager::Start() {
    GameObject* service = _gameObjectInputDeviceManager.Get();
    if (!service) {
        Log::Error("InputManager :: Start :: no controller service object; controllers will not be listed");
        return;
    }
    service->SetActive(true);
}

void InputManager::ControllersInitializedCallback() {
    ReadAllConnectedJoysticks();
    // Hooked afresh, so however often the service reports it started, each change is heard once.
    HookControllerChanges(false);
    HookControllerChanges(true);
}

void InputManager::ControllerConnectedCallback(const ControllerInfo&) {
    ReadAllConnectedJoysticks();
}

void InputManager::ControllerDisconnectedCallback(const ControllerInfo&) {
    ReadAllConnectedJoysticks();
}

// Selects index 0, or -1 for an empty list. Listeners get the new list before Update has resized
// the buffer, so a handler that reads input here still sees the old length.
void InputManager::ReadAllConnectedJoysticks() {
    const int count = Input::ControllerCount();
    _possibleInputs.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ControllerInfo& c = Input::GetController(i);
        _possibleInputs[static_cast<size_t>(i)] = c.Name + " - " + c.HardwareName;
    }
    _joystickIndex = _possibleInputs.empty() ? -1 : 0;
    OnConnectedJoysticksUpdated.Invoke(_possibleInputs);
}

void InputManager::Update() {
    if (_previousFrameJoystickIndex != _joystickIndex) JoystickIndexChanged();
    _previousFrameJoystickIndex = _joystickIndex;
    const InputSystem& keys = Input::System();
    if (keys.GetKey(_keyCodeLeftCtrl) && keys.GetKeyDown(_keyCodeD)) _showDebugInput = !_showDebugInput;
}

void InputManager::JoystickIndexChanged() {
    if (_joystickIndex == -1 || _joystickIndex >= static_cast<int>(_possibleInputs.size())) {
        _readInput.resize(0);
    } else {
        // The buffer is always 20 long once a controller with axes is selected, whatever its own axis count.
        const int axisCount =
            _joystickIndex < Input::ControllerCount() ? Input::GetController(_joystickIndex).AxisCount : 0;
        // An empty buffer and a controller with 8 axes give 20 zeros. A controller with no axes
        // leaves an empty buffer empty, which the calibration takes as nothing to calibrate.
        if (axisCount != static_cast<int>(_readInput.size()))
            _readInput.assign(static_cast<size_t>(AXIS_BUFFER_LENGTH), 0.0f);
    }
    OnInputIndexChanged.Invoke(_joystickIndex);
}

// Runs once per list of names, so a missing axis is logged once and not on every read.
void InputManager::ResolveAxes() {
    _axisIds.assign(_axisNames.size(), AXIS_NONE);
    for (size_t i = 0; i < _axisNames.size(); ++i) {
        _axisIds[i] = Input::FindAxis(_axisNames[i]);
        if (_axisIds[i] == AXIS_NONE)
            Log::Error(Str("InputManager :: ReadInput :: no engine axis named '", _axisNames[i], "'; slot ",
                           i, " reads 0"));
    }
    _axisIdsResolved = true;
}

// Without a selected controller the buffer comes back unrefreshed. Its length is left alone here;
// only JoystickIndexChanged and Initialize alter it.
const std::vector<float>& InputManager::ReadInput() {
    if (_joystickIndex < 0 || _joystickIndex >= static_cast<int>(_possibleInputs.size())) return _readInput;
    if (!_axisIdsResolved) ResolveAxes();
    const InputSystem& input = Input::System();
    for (size_t i = 0; i < _readInput.size(); ++i)
        _readInput[i] = i < _axisIds.size() ? input.GetAxis(_axisIds[i]) : 0.0f;
    return _readInput;
}

// Plain substring search after lowering A to Z, so "Gearbox One" counts as a gamepad through
// "box", and an empty name counts as a radio.
bool InputManager::IsRadioName(std::string_view name) {
    std::string lower(name);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    for (std::string_view word : SUPPORTED_BUT_NOT_PREFFERED)
        if (lower.find(word) != std::string::npos) return false;
    return true;
}

bool InputManager::IsJoystickRadio() const {
    if (_joystickIndex < 0 || _joystickIndex >= static_cast<int>(_possibleInputs.size())) return true;
    return IsRadioName(_possibleInputs[static_cast<size_t>(_joystickIndex)]);
}

Rect InputManager::ReadoutRect(size_t index) {
    return {10.0f, 10.0f + 20.0f * static_cast<float>(index), 100.0f, 20.0f};
}

// The returned view points into the caller's buffer and holds only until the next call with it,
// which is why DebugReadout copies each text into its label.
std::string_view InputManager::ReadoutText(float value, ReadoutBuffer& buffer) {
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<size_t>(result.ptr - buffer.data())};
}

std::vector<InputManager::ReadoutLabel> InputManager::DebugReadout() {
    std::vector<ReadoutLabel> labels;
    if (!_showDebugInput) return labels;
    const std::vector<float>& values = ReadInput();
    labels.reserve(values.size());
    ReadoutBuffer buffer;
    for (size_t i = 0; i < values.size(); ++i) {
        const Rect r = ReadoutRect(i);
        labels.push_back({r.x, r.y, r.width, r.height, std::string(ReadoutText(values[i], buffer))});
    }
    return labels;
}

void InputManager::OnGUI() {
    if (!_showDebugInput) return;
    const std::vector<float>& values = ReadInput();
    ReadoutBuffer buffer;
    for (size_t i = 0; i < values.size(); ++i) GUI::Label(ReadoutRect(i), ReadoutText(values[i], buffer));
}

}  // namespace nimbrel
