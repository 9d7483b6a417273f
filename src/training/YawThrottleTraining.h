#pragma once
// The same turns while the pilot also holds the height with the throttle; Proceed needs no throttle
// check here, and the test keeps running while the flight is paused. The display shows the throttle
// lesson's height band and the drone's height as a cue; the height is not part of the rule.
#include "training/TurnTraining.h"

namespace nimbrel {

class YawThrottleTraining : public TurnTraining {
public:
    // Position Y and rotation Y free.
    static constexpr int LOCKS = 90;
    static constexpr float HEIGHT_BAND_LOWER = 5;
    static constexpr float HEIGHT_BAND_UPPER = 20;

    static inline Event<bool> SetActiveYawThrottleTrainingObjective;
    static inline Event<> OnYawThrottleTrainingRightTurnComplete;
    static inline Event<> OnYawThrottleTrainingLeftTurnComplete;
    static inline Event<> ResetYawThrottleTrainingObjective;
    static inline Event<float, float> SetYawThrottleTrainingBounds;
    static inline Event<float> OnYawThrottleTrainingDroneAltitudeUpdate;

    YawThrottleTraining() : TurnTraining(Config()) {}
    bool RightTurn() const { return FirstRotationDone(); }
    bool LeftTurn() const { return SecondRotationDone(); }
    void OnProceedButtonClicked() override;
    void FixedUpdate() override;

protected:
    void OnPilotState() override;

private:
    void AnnounceAltitude();

    static const Turn& Config();
};

}  // namespace nimbrel
