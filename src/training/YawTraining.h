#pragma once
// A full right turn, then a full left turn, the drone held in place 10 units up with only its yaw free.
#include "training/TurnTraining.h"

namespace nimbrel {

class YawTraining : public TurnTraining {
public:
    // Only rotation Y free.
    static constexpr int LOCKS = 94;

    static inline Event<bool> SetActiveYawTrainingObjective;
    static inline Event<> OnYawTrainingRightTurnComplete;
    static inline Event<> OnYawTrainingLeftTurnComplete;
    static inline Event<> ResetYawTrainingObjective;

    YawTraining() : TurnTraining(Config()) {}
    bool RightTurn() const { return FirstRotationDone(); }
    bool LeftTurn() const { return SecondRotationDone(); }

private:
    static const Turn& Config();
};

}  // namespace nimbrel
