#pragma once
// The same turns while the pilot also holds the height with the throttle; Proceed needs no throttle
// check here, and the test keeps running while the flight is paused.
#include "training/TurnTraining.h"

namespace nimbrel {

class YawThrottleTraining : public TurnTraining {
public:
    // Position Y and rotation Y free.
    static constexpr int LOCKS = 90;

    static inline Event<bool> SetActiveYawThrottleTrainingObjective;
    static inline Event<> OnYawThrottleTrainingRightTurnComplete;
    static inline Event<> OnYawThrottleTrainingLeftTurnComplete;
    static inline Event<> ResetYawThrottleTrainingObjective;

    YawThrottleTraining() : TurnTraining(Config()) {}
    bool RightTurn() const { return FirstRotationDone(); }
    bool LeftTurn() const { return SecondRotationDone(); }
    void OnProceedButtonClicked() override;

private:
    static const Turn& Config();
};

}  // namespace nimbrel
