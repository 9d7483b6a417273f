#pragma once
// The headless flight harness: a fresh drone per trial, released from rest, flown by a scripted pilot.
#include "drone/DroneFixture.h"

namespace nimbrel::testing {

class FlightTest : public DroneTest {
protected:
    static constexpr float START_ALTITUDE = 5.0f;
    // Steps the drone is held at rest with its motors running before it is let go.
    static constexpr int HOLD_STEPS = 10;

    // A drone at START_ALTITUDE, held level with the given throttle, then released.
    Drone Launch(DroneFlightMode mode, float throttle, bool propWash = true);
    void Remove(Drone& drone);

    // The lowest receiver throttle at which a released drone in Angle mode does not sink over `seconds`.
    float FindHoverThrottle(float seconds = 3.0f);
};

}  // namespace nimbrel::testing
