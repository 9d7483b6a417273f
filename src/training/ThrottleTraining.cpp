/*
 * Counts down the time the drone spends inside a height band, one physics step at a time.
 * OnPilotState first sends the band, the full time and the current height, so the display has
 * values before the first test, then frees the throttle and every lock but height. TestAltitude
 * does the counting and ends the lesson.
 */
#include "training/ThrottleTraining.h"

#include "controls/JoystickManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

namespace nimbrel {

void ThrottleTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    SetActiveThrottleTrainingObjective.Invoke(true);
    SetThrottleTrainingBounds.Invoke(_lowerBound, _upperBoud);
    OnThrottleTrainingTimeLeftUpdate.Invoke(_timeLeft);
    Rigidbody* body = DroneBody();
    OnThrottleTrainingDroneAltitudeUpdate.Invoke(body ? body->Position().y : 0.0f);
    if (JoystickManager* sticks = JoystickManager::Instance()) sticks->FreezeThrottle(false);
    // Has to follow the base's OnPilotState, which clears all locks; 122 = 2 + 8 + 16 + 32 + 64
    // leaves out only 4, position Y.
    SetDroneConstraints(LOCKS);
}

void ThrottleTraining::FixedUpdate() {
    Rigidbody* body = DroneBody();
    if (!body || !IsFlyingUnpaused()) return;
    TestAltitude(body->Position().y);
}

// The bounds themselves are outside: 5 and 20 show the correction, 5.1 counts. The step that uses
// up the last time only reports it, so SUCCESS needs one more step inside the band.
void ThrottleTraining::TestAltitude(float y) {
    OnThrottleTrainingDroneAltitudeUpdate.Invoke(y);
    if (_lowerBound < y && y < _upperBoud) {
        SetActiveTrainingCorrection.Invoke(false);
        if (_timeLeft > 0) {
            _timeLeft -= Time::FixedDeltaTime();
            OnThrottleTrainingTimeLeftUpdate.Invoke(_timeLeft);
        } else {
            ChangeTrainingState(TrainingState::SUCCESS);
        }
    } else {
        SetActiveTrainingCorrection.Invoke(true);
    }
}

void ThrottleTraining::ReleaseHeld() {
    SetActiveThrottleTrainingObjective.Invoke(false);
}

}  // namespace nimbrel
