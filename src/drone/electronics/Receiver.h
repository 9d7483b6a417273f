#pragma once
// The radio receiver copies the pilot's sticks from the stick pipeline once per frame and follows the arm and
// flight-mode switches. Sticks: roll, pitch, yaw in -500..500, throttle in 1000..2000.
#include <string>

#include "drone/assembly/Module.h"

namespace nimbrel {

class FlightControllerModule;

class RadioReceiverModule : public Module {
public:
    FlightControllerModule* FlightController = nullptr;
    int KeyCodeArm = 0;
    std::string AxisNameRoll;
    std::string AxisNamePitch;
    std::string AxisNameYaw;
    std::string AxisNameThrottle;
    float Roll = 0;
    float Pitch = 0;
    float Yaw = 0;
    float Throttle = 0;

    bool IsArmed() const { return _isArmed; }
    void OnArmStateUpdateCallback(bool isArmed) { _isArmed = isArmed; }
    void OnFlightModeChanged(int flightMode);

    void OnEnable() override;
    void OnDisable() override;
    void OnAwake() override {}
    void OnUpdate(float /*deltaTime*/) override {}

private:
    void Subscribe(bool subscribe);
    bool _isArmed = true;
};

class RDJoystickReceiver : public RadioReceiverModule {
public:
    // In debug mode the receiver keeps whatever values were set on it (tests and tools fly it directly).
    void SetDebugMode(bool on) { _debugMode = on; }
    bool DebugMode() const { return _debugMode; }

    void OnAwake() override {}
    void OnUpdate(float deltaTime) override;

private:
    bool _debugMode = false;
};

}  // namespace nimbrel
