#pragma once
// Roll with throttle, in Angle mode: slide 50 units to the right of the start (world −Z for a drone facing
// +X), then 50 units to its left. Tested also while paused, as the lesson always was.
#include "training/TrainingBase.h"

namespace nimbrel {

class RollThrottleTraining : public TrainingBase {
public:
    // Position Y, position Z and rotation Z free.
    static constexpr int LOCKS = 50;

    static inline Event<bool> SetActiveRollThrottleTrainingObjective;
    static inline Event<float> OnRollThrottleTrainingDronePositionUpdate;
    static inline Event<> OnRollThrottleTrainingRightSideComplete;
    static inline Event<> OnRollThrottleTrainingLeftSideComplete;
    static inline Event<> ResetRollThrottleTrainingObjective;

    bool RightSide() const { return _rightSide; }
    bool LeftSide() const { return _leftSide; }
    float TrackingPosition() const { return _trackingPosition; }
    // One physics step of the test at world z.
    void TestPosition(float z);

    void ReleaseHeld() override;
    void FixedUpdate() override;

protected:
    void OnPilotState() override;

private:
    float _sideDistance = 50;
    float _trackingPosition = 0;
    bool _rightSide = false;
    bool _leftSide = false;
};

}  // namespace nimbrel
