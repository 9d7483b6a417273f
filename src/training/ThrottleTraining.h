#pragma once
// Throttle: only the height is free; the pilot holds the drone inside the band for ten seconds in all. Time
// outside the band is not counted and does not reset the count.
#include "training/TrainingBase.h"

namespace nimbrel {

class ThrottleTraining : public TrainingBase {
public:
    // Only position Y free.
    static constexpr int LOCKS = 122;

    static inline Event<bool> SetActiveThrottleTrainingObjective;
    static inline Event<float, float> SetThrottleTrainingBounds;
    static inline Event<float> OnThrottleTrainingTimeLeftUpdate;
    static inline Event<float> OnThrottleTrainingDroneAltitudeUpdate;

    float TimeLeft() const { return _timeLeft; }
    // One physics step of the test at height y.
    void TestAltitude(float y);

    void ReleaseHeld() override;
    void FixedUpdate() override;

protected:
    void OnPilotState() override;

private:
    float _lowerBound = 5;
    float _upperBoud = 20;
    float _timeLeft = 10;
};

}  // namespace nimbrel
