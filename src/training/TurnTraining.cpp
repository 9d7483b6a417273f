/*
 * Decides whether the drone has made one full turn each way, from its rate and angle at every
 * physics step. FixedUpdate reads both from the drone's body and TestRotation uses the sign of the
 * rate to pick the first turn, the second turn or the correction. RotationStep then compares the
 * angle with the one where tracking began. Once both turns are done the lesson changes to SUCCESS.
 * The Turn settings choose axes, direction, locks and events.
 */
#include "training/TurnTraining.h"

#include <cmath>

#include "controls/JoystickManager.h"
#include "core/ApplicationManager.h"
#include "drone/SpawnDroneManager.h"
#include "engine/physics/Rigidbody.h"

namespace nimbrel {
namespace {

// Half a turn and the margin of the test, in degrees.
constexpr float HALF_TURN = 180;
constexpr float FULL_TURN = 360;
constexpr float STARTED_MOVING_ANGLE = 10;
constexpr float COMPLETION_BAND = 10;

float AxisOf(Vector3 v, TurnTraining::Axis axis) {
    return axis == TurnTraining::X ? v.x : axis == TurnTraining::Y ? v.y : v.z;
}

}  // namespace

// The signed way from angle1 to angle2, between -180 and 180. From 350 to 10 the plain difference
// is -340, which is below -180 and becomes 20.
float TurnTraining::DeltaAngle(float angle1, float angle2) {
    // The remainder keeps the sign of the dividend.
    float d = std::fmod(angle2 - angle1, FULL_TURN);
    if (d > HALF_TURN)
        d -= FULL_TURN;
    else if (d < -HALF_TURN)
        d += FULL_TURN;
    return d;
}

// 2.5 gives 2 and 3.5 gives 4. For -0.5 the floor is -1, which is odd, so the result is 0.
float TurnTraining::RoundHalfToEven(float value) {
    const float lower = std::floor(value);
    const float fraction = value - lower;
    if (fraction > 0.5f) return lower + 1;
    if (fraction < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0 ? lower : lower + 1;
}

void TurnTraining::OnEnable() {
    TrainingBase::OnEnable();
    ApplicationManager::OnGameSceneRestart.Add(this, &TurnTraining::OnGameSceneRestart);
}

void TurnTraining::OnDisable() {
    TrainingBase::OnDisable();
    ApplicationManager::OnGameSceneRestart.Remove(this, &TurnTraining::OnGameSceneRestart);
}

// Only the tracking is dropped; a turn already completed stays completed.
void TurnTraining::OnGameSceneRestart() {
    _startedMoving = false;
    _isTracking = false;
}

void TurnTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    if (_turn.SetActiveObjective) _turn.SetActiveObjective->Invoke(true);
    SpawnDroneManager* spawner = SpawnDroneManager::Instance();
    if (_turn.LocksAutoFlip && spawner) spawner->LockAutoFlip(true, this);
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        if (_turn.FreesThrottle) sticks->FreezeThrottle(false);
        if (_turn.FreesYaw) sticks->FreezeYaw(false);
        if (_turn.FreesPitch) sticks->FreezePitch(false);
        if (_turn.FreesRoll) sticks->FreezeRoll(false);
    }
    Rigidbody* body = DroneBody();
    if (_turn.Lift > 0 && body)
        PlaceDrone(body->Position() + Vector3(0, _turn.Lift, 0), body->Rotation(), _turn.Locks,
                   TrainingState::PILOT);
    else
        SetDroneConstraints(_turn.Locks);
}

void TurnTraining::FixedUpdate() {
    Rigidbody* body = DroneBody();
    if (!body || State() != TrainingState::PILOT) return;
    if (_turn.SkippedWhilePaused && IsPaused()) return;
    const float rate = RoundHalfToEven(AxisOf(body->AngularVelocity(), _turn.RateAxis));
    const float angle = AxisOf(body->Rotation().EulerAngles(), _turn.AngleAxis);
    TestRotation(rate, angle);
}

// A rate of 0 passes either sign test. With FirstSign -1 a rate of -2 becomes 2 and counts for the
// first turn; after that turn is done, the same rate leads to the correction.
void TurnTraining::TestRotation(float rate, float angle) {
    const float signedRate = rate * static_cast<float>(_turn.FirstSign);
    if (signedRate >= 0 && !_firstDone) {
        RotationStep(angle, true);
    } else if (signedRate <= 0 && _firstDone && !_secondDone) {
        RotationStep(angle, false);
    } else {
        SetActiveTrainingCorrection.Invoke(true);
        _startedMoving = false;
        _isTracking = false;
    }
    if (_firstDone && _secondDone) ChangeTrainingState(TrainingState::SUCCESS);
}

void TurnTraining::RotationStep(float angle, bool first) {
    SetActiveTrainingCorrection.Invoke(false);
    if (!_isTracking) {
        _trackingAngle = angle;
        _isTracking = true;
    }
    // With tracking from 90 and a rising angle, 105 gives -15 and does not count; 280 gives -190,
    // wrapped to 170, which does. The turn then completes inside 80 to 100, for example at 81.
    if (DeltaAngle(angle, _trackingAngle) > STARTED_MOVING_ANGLE) _startedMoving = true;
    // A plain comparison, without wrapping at 360.
    if (_trackingAngle - COMPLETION_BAND < angle && angle < _trackingAngle + COMPLETION_BAND &&
        _startedMoving) {
        // Clearing _startedMoving makes the second turn leave the angle anew. The tracking angle
        // itself is kept, unless a step in the wrong direction drops it.
        if (first) {
            _firstDone = true;
            if (_turn.FirstComplete) _turn.FirstComplete->Invoke();
            _startedMoving = false;
        } else {
            _secondDone = true;
            if (_turn.SecondComplete) _turn.SecondComplete->Invoke();
        }
    }
}

// Can run before PILOT was reached, when training ends during the intro. The reset event is raised
// once, on one side of switching the objective off.
void TurnTraining::ReleaseHeld() {
    if (_turn.LocksAutoFlip)
        if (SpawnDroneManager* spawner = SpawnDroneManager::Instance()) spawner->LockAutoFlip(false, this);
    if (_turn.ResetBeforeOff && _turn.ResetObjective) _turn.ResetObjective->Invoke();
    if (_turn.SetActiveObjective) _turn.SetActiveObjective->Invoke(false);
    if (!_turn.ResetBeforeOff && _turn.ResetObjective) _turn.ResetObjective->Invoke();
}

}  // namespace nimbrel
