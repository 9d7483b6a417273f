/*
 * Supplies the settings with which TurnTraining runs this lesson: axes, locks, freed inputs and
 * the events to raise.
 */
#include "training/PitchTraining.h"

namespace nimbrel {

// The table is built on the first call and shared by every instance. Being static, the function
// can run in the constructor's initialiser list, before the base exists. Locks 110 = 2 + 4 + 8 +
// 32 + 64 leaves out only 16, rotation X.
const TurnTraining::Turn& PitchTraining::Config() {
    static const Turn turn{
        .RateAxis = Z,
        .AngleAxis = X,
        .FirstSign = -1,
        .SkippedWhilePaused = true,
        .Lift = 10,
        .Locks = LOCKS,
        .LocksAutoFlip = true,
        .FreesThrottle = false,
        .FreesYaw = false,
        .FreesPitch = true,
        .FreesRoll = false,
        .SetActiveObjective = &SetActivePitchTrainingObjective,
        .FirstComplete = &OnPitchTrainingFrontFlipComplete,
        .SecondComplete = &OnPitchTrainingBackFlipComplete,
        .ResetObjective = &ResetPitchTrainingObjective,
        .ResetBeforeOff = false,
    };
    return turn;
}

}  // namespace nimbrel
