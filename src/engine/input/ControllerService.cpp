#include "engine/input/ControllerService.h"

#include "engine/input/InputSystem.h"

namespace nimbrel {

void ControllerService::OnEnable() {
    Input::OnControllerConnected.Add(this, &ControllerService::RelayConnected);
    Input::OnControllerDisconnected.Add(this, &ControllerService::RelayDisconnected);
    // Without SDL's joystick support the service still initialises, with an empty list, so listeners run
    // their no-controller path instead of waiting for ever (the failure is logged by the input system).
    Input::System().StartControllers();
    _initialized = true;
    OnInitialized.Invoke();
}

void ControllerService::OnDisable() {
    Input::OnControllerConnected.Remove(this, &ControllerService::RelayConnected);
    Input::OnControllerDisconnected.Remove(this, &ControllerService::RelayDisconnected);
    _initialized = false;
}

int ControllerService::ControllerCount() const {
    return _initialized ? Input::ControllerCount() : 0;
}

const ControllerInfo& ControllerService::GetController(int index) const {
    return Input::GetController(index);
}

}  // namespace nimbrel
