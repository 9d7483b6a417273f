#pragma once
// A right roll, then a left roll, the drone held in place 10 units up with only its roll free.
#include "training/TurnTraining.h"

namespace nimbrel {

class RollTraining : public TurnTraining {
public:
    // Only rotation Z free.
    static constexpr int LOCKS = 62;

    static inline Event<bool> SetActiveRollTrainingObjective;
    static inline Event<> OnRollTrainingRightRollComplete;
    static inline Event<> OnRollTrainingLeftRollComplete;
    static inline Event<> ResetRollTrainingObjective;

    RollTraining() : TurnTraining(Config()) {}
    bool RightRoll() const { return FirstRotationDone(); }
    bool LeftRoll() const { return SecondRotationDone(); }

private:
    static const Turn& Config();
};

}  // namespace nimbrel
