/*
 * Launches and removes drones for flight trials, and bisects for hover throttle by flying a fresh
 * drone at each midpoint.
 */
#include "drone/FlightHarness.h"

#include "engine/scene/GameObject.h"

namespace nimbrel::testing {

Drone FlightTest::Launch(DroneFlightMode mode, float throttle, bool propWash) {
    Drone d = Spawn({0.0f, START_ALTITUDE, 0.0f}, mode);
    if (!propWash) d.Physic->MutablePhysicsProfile()->PropWashStrength = 0;
    d.Sticks(0, 0, 0, throttle);
    Steps(HOLD_STEPS);
    Release(d);
    return d;
}

void FlightTest::Remove(Drone& drone) {
    Destroy(drone.Root);
    Steps(1);
    drone = Drone{};
}

float FlightTest::FindHoverThrottle(float seconds) {
    float low = 1000.0f, high = 2000.0f;
    // Assumes more throttle never holds worse; 24 halvings shrink the 1000-wide range to about
    // 0.00006, finer than float spacing here.
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (low + high);
        Drone d = Launch(DroneFlightMode::ANGLE, mid);
        Seconds(seconds);
        const bool holds = d.Altitude() >= START_ALTITUDE;
        Remove(d);
        (holds ? high : low) = mid;
    }
    // The lowest throttle that held altitude, or still 2000 if no trial did.
    return high;
}

}  // namespace nimbrel::testing
