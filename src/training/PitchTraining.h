#pragma once
// A front flip, then a back flip, the drone held in place 10 units up with only its pitch free.
#include "training/TurnTraining.h"

namespace nimbrel {

class PitchTraining : public TurnTraining {
public:
    // Only rotation X free.
    static constexpr int LOCKS = 110;

    static inline Event<bool> SetActivePitchTrainingObjective;
    static inline Event<> OnPitchTrainingFrontFlipComplete;
    static inline Event<> OnPitchTrainingBackFlipComplete;
    static inline Event<> ResetPitchTrainingObjective;

    PitchTraining() : TurnTraining(Config()) {}
    bool FrontFlip() const { return FirstRotationDone(); }
    bool BackFlip() const { return SecondRotationDone(); }

private:
    static const Turn& Config();
};

}  // namespace nimbrel
