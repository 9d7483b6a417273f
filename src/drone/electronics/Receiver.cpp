/*
 * Listens to the arm and flight-mode events while enabled, and on each update copies the stick
 * manager's values into the channels that the flight model reads.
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
    JoystickManager::OnArmStateUpdate.Add(this, &RadioReceiverModule::OnArmStateUpdateCallback);
    JoystickManager::OnFlightModeChanged.Add(this, &RadioReceiverModule::OnFlightModeChanged);
}

void RadioReceiverModule::OnDisable() {
    JoystickManager::OnArmStateUpdate.Remove(this, &RadioReceiverModule::OnArmStateUpdateCallback);
    JoystickManager::OnFlightModeChanged.Remove(this, &RadioReceiverModule::OnFlightModeChanged);
}

void RDJoystickReceiver::OnUpdate(float /*deltaTime*/) {
    if (ConsoleWrite) Log::Info("Receiver :: Refresh()");
    // This test comes before the debug one, so a disarmed receiver overwrites values set by hand
    // too: sticks go to centre and throttle to 1000, the bottom of its range.
    if (!IsArmed()) {
        Roll = 0;
        Pitch = 0;
        Yaw = 0;
        Throttle = 1000;
        return;
    }
    if (_debugMode) return;
    // Without a stick manager the channels keep their last values.
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        Roll = sticks->Roll();
        Yaw = sticks->Yaw();
        Pitch = sticks->Pitch();
        Throttle = sticks->Throttle();
    }
}

}  // namespace nimbrel
