#pragma once
// Pitch with throttle: fly 125 units forward (world +X) of where the flying began. Behind the start no
// distance is sent, and once the drone is clearly behind it the correction shows; progress counts from the
// start, so backing up costs nothing.
#include "training/TrainingBase.h"

namespace nimbrel {

class PitchThrottleTraining : public TrainingBase {
public:
    // Position X, position Y and rotation X free.
    static constexpr int LOCKS = 104;
    // How far behind the start the drone has to be before the correction shows: lifting off, a drone drifts
    // back a little before the pilot has flown anywhere.
    static constexpr float WRONG_WAY_DISTANCE = 3.0f;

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
