#include "drone/electronics/Receiver.h"

#include "drone/physics/RealDronePhysic.h"

namespace nimbrel {

void RadioReceiverModule::OnFlightModeChanged(int flightMode) {
    if (!Drone || !Drone->PhysicsProfile()) return;
    Drone->MutablePhysicsProfile()->FlightMode =
        static_cast<DroneFlightMode>(static_cast<uint8_t>(flightMode));
}

void RadioReceiverModule::OnEnable() {}

void RadioReceiverModule::OnDisable() {}

void RDJoystickReceiver::OnUpdate(float /*deltaTime*/) {
    if (ConsoleWrite) Log::Info("Receiver :: Refresh()");
    if (!IsArmed()) {
        Roll = 0;
        Pitch = 0;
        Yaw = 0;
        Throttle = 1000;
        return;
    }
    if (_debugMode) return;
}

}  // namespace nimbrel
