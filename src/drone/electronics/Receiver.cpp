/*
 * Links the pilot's input to the flight model: while enabled, the component listens to the arm and
 * flight-mode events, and the flight model's Update has it copy the stick values that the next
 * physics step reads.
 */
#include "drone/electronics/Receiver.h"

#include "controls/JoystickManager.h"
#include "drone/physics/RealDronePhysic.h"

namespace nimbrel {

void RadioReceiverModule::OnFlightModeChanged(int flightMode) {
    if (!Drone || !Drone->PhysicsProfile()) return;
    Drone->MutablePhysicsProfile()->FlightMode =
        static_cast<DroneFlightMode>(static_cast<uint8_t>(flightMode));
}

void RadioReceiverModule::OnEnable() {
    Subscribe(true);
}

void RadioReceiverModule::OnDisable() {
    Subscribe(false);
}

void RadioReceiverModule::Subscribe(bool subscribe) {
    JoystickManager::OnArmStateUpdate.Hook(this, &RadioReceiverModule::OnArmStateUpdateCallback, subscribe);
    JoystickManager::OnFlightModeChanged.Hook(this, &RadioReceiverModule::OnFlightModeChanged, subscribe);
}

void RDJoystickReceiver::OnUpdate(float /*deltaTime*/) {
    if (ConsoleWrite) Log::Info("Receiver :: Refresh()");
    // This test comes before the debug-mode return, so a disarmed receiver reads centred sticks
    // and idle throttle even when values were set on it directly.
    if (!IsArmed()) {
        Roll = 0;
        Pitch = 0;
        Yaw = 0;
        Throttle = 1000;
        return;
    }
    if (_debugMode) return;
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        Roll = sticks->Roll();
        Yaw = sticks->Yaw();
        Pitch = sticks->Pitch();
        Throttle = sticks->Throttle();
    }
}

}  // namespace nimbrel
