/*
 * Sets up the shared turn test for yaw alone.
 */
#include "training/YawTraining.h"

namespace nimbrel {

// The base class keeps a reference to this object, hence the static local. As Lift is above zero,
// the locks take hold only once the drone has been raised.
const TurnTraining::Turn& YawTraining::Config() {
    static const Turn turn{
        .RateAxis = Y,
        .AngleAxis = Y,
        .FirstSign = 1,
        .SkippedWhilePaused = true,
        .Lift = 10,
        .Locks = LOCKS,
        .LocksAutoFlip = false,
        .FreesThrottle = false,
        .FreesYaw = true,
        .FreesPitch = false,
        .FreesRoll = false,
        .SetActiveObjective = &SetActiveYawTrainingObjective,
        .FirstComplete = &OnYawTrainingRightTurnComplete,
        .SecondComplete = &OnYawTrainingLeftTurnComplete,
        .ResetObjective = &ResetYawTrainingObjective,
        .ResetBeforeOff = false,
    };
    return turn;
}

}  // namespace nimbrel
