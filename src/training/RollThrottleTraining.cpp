/*
 * Checks a sideways slide along world Z, first to one side of the recorded start and then to the
 * other. Each physics step in the pilot phase tests the drone's Z; two flags keep the order, and
 * the lesson ends once both are set.
 */
#include "training/RollThrottleTraining.h"

#include "controls/JoystickManager.h"
#include "engine/physics/Rigidbody.h"

namespace nimbrel {
void RollThrottleTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    SetActiveRollThrottleTrainingObjective.Invoke(true);
    Rigidbody* body = DroneBody();
    _trackingPosition = body ? body->Position().z : 0.0f;
    ForceFlightMode(DroneFlightMode::ANGLE);
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->FreezeThrottle(false);
        sticks->FreezeRoll(false);
    }
    SetDroneConstraints(LOCKS);
}

void RollThrottleTraining::FixedUpdate() {
    Rigidbody* body = DroneBody();
    if (!body || State() != TrainingState::PILOT) return;
    TestPosition(body->Position().z);
}

// With a start at 10, the right side counts at z = -40 or less and the left side at 60 or more.
// Positions are reported only strictly between these limits.
void RollThrottleTraining::TestPosition(float z) {
    const float z0 = _trackingPosition;
    const float s = _sideDistance;
    if (z0 - s < z && z < z0 + s) OnRollThrottleTrainingDronePositionUpdate.Invoke(z);
    if (z < z0 && !_rightSide) {
        SetActiveTrainingCorrection.Invoke(false);
        if (z <= z0 - s) {
            _rightSide = true;
            OnRollThrottleTrainingRightSideComplete.Invoke();
        }
    } else if (z > z0 && _rightSide && !_leftSide) {
        SetActiveTrainingCorrection.Invoke(false);
        if (z >= z0 + s) {
            _leftSide = true;
            OnRollThrottleTrainingLeftSideComplete.Invoke();
        }
    } else {
        // Reached at the exact start, on the left before the right side is done, and on the right
        // after it is done, so the correction stays up until the drone crosses the start again.
        SetActiveTrainingCorrection.Invoke(true);
    }
    if (_rightSide && _leftSide) ChangeTrainingState(TrainingState::SUCCESS);
}

void RollThrottleTraining::ReleaseHeld() {
    ForceFlightMode(DroneFlightMode::ACRO);
    ResetRollThrottleTrainingObjective.Invoke();
    SetActiveRollThrottleTrainingObjective.Invoke(false);
}

}  // namespace nimbrel
