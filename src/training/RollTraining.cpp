/*
 * Supplies the settings with which TurnTraining runs the roll lesson; compared with the pitch
 * lesson, the rate and angle axes change places and roll is the freed input.
 */
#include "training/RollTraining.h"

namespace nimbrel {

// Built once on the first call and shared by every instance; it needs no object, so the
// constructor can pass it to the base. Locks 62 = 2 + 4 + 8 + 16 + 32 leaves out only 64, rotation
// Z.
const TurnTraining::Turn& RollTraining::Config() {
    static const Turn turn{
        .RateAxis = X,
        .AngleAxis = Z,
        .FirstSign = -1,
        .SkippedWhilePaused = true,
        .Lift = 10,
        .Locks = LOCKS,
        .LocksAutoFlip = true,
        .FreesThrottle = false,
        .FreesYaw = false,
        .FreesPitch = false,
        .FreesRoll = true,
        .SetActiveObjective = &SetActiveRollTrainingObjective,
        .FirstComplete = &OnRollTrainingRightRollComplete,
        .SecondComplete = &OnRollTrainingLeftRollComplete,
        .ResetObjective = &ResetRollTrainingObjective,
        .ResetBeforeOff = false,
    };
    return turn;
}

}  // namespace nimbrel
