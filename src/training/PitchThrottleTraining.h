#pragma once
// Pitch with throttle: fly 125 units forward (world +X) of where the flying began. Behind the start the
// correction shows and no distance is sent; progress counts from the start, so backing up costs nothing.
#include "training/TrainingBase.h"

namespace nimbrel {

class PitchThrottleTraining : public TrainingBase {
public:
    // Position X, position Y and rotation X free.
    static constexpr int LOCKS = 104;

    static inline Event<bool> SetActivePitchThrottleTrainingObjective;
    static inline Event<float> OnPitchThrottleTrainingDistanceLeftUpdate;

    float TrackingPosition() const { return _trackingPosition; }
    // One physics step of the test at world x.
    void TestPosition(float x);

    void ReleaseHeld() override;
    void FixedUpdate() override;

protected:
    void OnPilotState() override;

private:
    static constexpr float _totalDistance = 125;
    float _trackingPosition = 0;
};

}  // namespace nimbrel
