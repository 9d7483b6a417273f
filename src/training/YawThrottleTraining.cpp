/*
 * Feeds the shared turn test this lesson's settings and adds a height cue: the band goes out once
 * when flying starts, and the drone's height follows then and after each physics step spent in
 * PILOT.
 */
#include "training/YawThrottleTraining.h"

#include "engine/physics/Rigidbody.h"

namespace nimbrel {

const TurnTraining::Turn& YawThrottleTraining::Config() {
    // Static because TurnTraining stores a reference, not a copy: an ordinary local would be gone
    // before the first step read it.
    static const Turn turn{
        .RateAxis = Y,
        .AngleAxis = Y,
        .FirstSign = 1,
        .SkippedWhilePaused = false,
        .Lift = 0,
        .Locks = LOCKS,
        .LocksAutoFlip = false,
        .FreesThrottle = true,
        .FreesYaw = true,
        .FreesPitch = false,
        .FreesRoll = false,
        .SetActiveObjective = &SetActiveYawThrottleTrainingObjective,
        .FirstComplete = &OnYawThrottleTrainingRightTurnComplete,
        .SecondComplete = &OnYawThrottleTrainingLeftTurnComplete,
        .ResetObjective = &ResetYawThrottleTrainingObjective,
        .ResetBeforeOff = true,
    };
    return turn;
}

void YawThrottleTraining::OnPilotState() {
    TurnTraining::OnPilotState();
    SetYawThrottleTrainingBounds.Invoke(HEIGHT_BAND_LOWER, HEIGHT_BAND_UPPER);
    AnnounceAltitude();
}

void YawThrottleTraining::FixedUpdate() {
    TurnTraining::FixedUpdate();
    // The phase is read after the base step, so a step that leaves PILOT sends no further height.
    if (State() == TrainingState::PILOT) AnnounceAltitude();
}

void YawThrottleTraining::AnnounceAltitude() {
    if (Rigidbody* body = DroneBody()) OnYawThrottleTrainingDroneAltitudeUpdate.Invoke(body->Position().y);
}

void YawThrottleTraining::OnProceedButtonClicked() {
    if (State() == TrainingState::INTRO) ChangeTrainingState(TrainingState::PILOT);
}

}  // namespace nimbrel
