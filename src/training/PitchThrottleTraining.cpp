/*
 * Measures forward flight along world X from the position recorded when the pilot phase begins.
 * Each unpaused physics step passes the drone's X to the test, which either handles the correction
 * or reports the distance left and ends the lesson.
 */
#include "training/PitchThrottleTraining.h"

#include <cmath>

#include "controls/JoystickManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/physics/Rigidbody.h"

namespace nimbrel {

void PitchThrottleTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    SetActivePitchThrottleTrainingObjective.Invoke(true);
    OnPitchThrottleTrainingDistanceLeftUpdate.Invoke(_totalDistance);
    if (SpawnDroneManager* spawner = SpawnDroneManager::Instance()) spawner->ReverseAutoFlip(true);
    Rigidbody* body = DroneBody();
    _trackingPosition = body ? body->Position().x : 0.0f;
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->FreezeThrottle(false);
        sticks->FreezePitch(false);
    }
    // Has to follow the base call, which clears all locks. 104 is 8 + 32 + 64: position Z,
    // rotation Y and rotation Z.
    SetDroneConstraints(LOCKS);
}

void PitchThrottleTraining::FixedUpdate() {
    Rigidbody* body = DroneBody();
    if (!body || !IsFlyingUnpaused()) return;
    TestPosition(body->Position().x);
}

// With a start at 10, x = 8 is 2 behind and shows no correction, x = 6 is 4 behind and shows it,
// and x = 135 completes the 125 units.
void PitchThrottleTraining::TestPosition(float x) {
    if (x < _trackingPosition) {
        // A drone that only settles on its start pose has not flown the wrong way yet.
        SetActiveTrainingCorrection.Invoke(_trackingPosition - x > WRONG_WAY_DISTANCE);
        return;
    }
    SetActiveTrainingCorrection.Invoke(false);
    const float d = std::fabs(_trackingPosition - x);
    OnPitchThrottleTrainingDistanceLeftUpdate.Invoke(_totalDistance - d);
    if (d >= _totalDistance) ChangeTrainingState(TrainingState::SUCCESS);
}

void PitchThrottleTraining::ReleaseHeld() {
    if (SpawnDroneManager* spawner = SpawnDroneManager::Instance()) spawner->ReverseAutoFlip(false);
    SetActivePitchThrottleTrainingObjective.Invoke(false);
}

}  // namespace nimbrel
