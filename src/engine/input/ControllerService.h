#pragma once
// The controller-listing service as a scene object: while enabled it lists the connected game controllers and
// relays their connect and disconnect events. Enabling it starts controller discovery (SDL's joystick
// support, no window needed) and then raises OnInitialized, every time it is enabled. Scenes keep one of
// these, inactive until the controls activate it; a second enabled service would relay every event twice.
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class ControllerService : public Component {
public:
    static inline Event<> OnInitialized;
    static inline Event<const ControllerInfo&> OnControllerConnected;
    static inline Event<const ControllerInfo&> OnControllerDisconnected;

    bool IsInitialized() const { return _initialized; }
    // The listed controllers, in connection order (the engine's list; empty while the service is not
    // initialised).
    int ControllerCount() const;
    const ControllerInfo& GetController(int index) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void RelayConnected(const ControllerInfo& info) { OnControllerConnected.Invoke(info); }
    void RelayDisconnected(const ControllerInfo& info) { OnControllerDisconnected.Invoke(info); }

    bool _initialized = false;
};

}  // namespace nimbrel
