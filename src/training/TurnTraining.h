#pragma once
// The test the four turn lessons share: while the drone turns in the lesson's first direction, its lesson
// angle has to leave the angle at which tracking began (by more than 10 degrees) and come back to it; then
// the same in the other direction. A step turning the wrong way shows the correction and drops the tracking.
//
// The rate is one component of the world angular velocity in rad/s, rounded half to even, so a rate below
// 0.5 rad/s counts for either direction; the angle is one Euler component in degrees (0..360).
#include "training/TrainingBase.h"

namespace nimbrel {

class TurnTraining : public TrainingBase {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };
    struct Turn {
        Axis RateAxis = X;
        Axis AngleAxis = X;
        // +1: the first rotation has rate >= 0, the second <= 0; -1 the other way round.
        int FirstSign = 1;
        bool SkippedWhilePaused = true;
        // Lifted by this much at PILOT and locked once there; 0: the locks apply at once.
        float Lift = 0;
        int Locks = 0;
        bool LocksAutoFlip = false;
        bool FreesThrottle = false, FreesYaw = false, FreesPitch = false, FreesRoll = false;
        Event<bool>* SetActiveObjective = nullptr;
        Event<>* FirstComplete = nullptr;
        Event<>* SecondComplete = nullptr;
        Event<>* ResetObjective = nullptr;
        // At the end: the reset before the objective goes off (else after).
        bool ResetBeforeOff = false;
    };

    static float DeltaAngle(float angle1, float angle2);
    static float RoundHalfToEven(float value);

    // One physics step of the test with a rate already rounded and an angle in degrees.
    void TestRotation(float rate, float angle);
    void OnGameSceneRestart();

    bool FirstRotationDone() const { return _firstDone; }
    bool SecondRotationDone() const { return _secondDone; }
    bool IsTracking() const { return _isTracking; }
    bool StartedMoving() const { return _startedMoving; }
    float TrackingAngle() const { return _trackingAngle; }

    void ReleaseHeld() override;
    void FixedUpdate() override;

protected:
    explicit TurnTraining(const Turn& turn) : _turn(turn) {}
    void OnEnable() override;
    void OnDisable() override;
    void OnPilotState() override;

private:
    void RotationStep(float angle, bool first);

    const Turn& _turn;
    float _trackingAngle = 0;
    bool _startedMoving = false;
    bool _isTracking = false;
    bool _firstDone = false;
    bool _secondDone = false;
};

}  // namespace nimbrel
