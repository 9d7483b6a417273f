/*
 * Sets up the shared turn test for yaw with the throttle freed as well, and starts the flight on
 * Proceed.
 */
#include "training/YawThrottleTraining.h"

namespace nimbrel {

// A static function, since it runs before the base class is constructed; the base keeps a
// reference, so the settings must outlive the lesson.
const TurnTraining::Turn& YawThrottleTraining::Config() {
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

void YawThrottleTraining::OnProceedButtonClicked() {
    // Clicks after the intro change nothing.
    if (State() == TrainingState::INTRO) ChangeTrainingState(TrainingState::PILOT);
}

}  // namespace nimbrel
