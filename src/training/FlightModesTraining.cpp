/*
 * Runs a countdown that walks the pilot through three forced flight modes. The pilot phase forces
 * the first mode and frees the four flight axes; after that the physics step drives the clock, and
 * each expiry marks one mode done and forces the next. The third expiry ends the lesson.
 */
#include "training/FlightModesTraining.h"

#include "controls/JoystickManager.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
int FlightModesTraining::ModesDone() const {
    return int(_acroFlightModeDone) + int(_angleFlightModeDone) + int(_horizonFlightModeDone);
}

void FlightModesTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    SetActiveFlightModesTrainingObjective.Invoke(true);
    OnFlightModesTrainingTimeLeftUpdate.Invoke(_timeLeft);
    ForceFlightMode(DroneFlightMode::ACRO);
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        sticks->FreezeThrottle(false);
        sticks->FreezeYaw(false);
        sticks->FreezePitch(false);
        sticks->FreezeRoll(false);
    }
}

void FlightModesTraining::FixedUpdate() {
    if (IsFlyingUnpaused()) StepClock();
}

// The step that takes the clock to zero or below only reports that value; the next step refills it
// and changes the mode. With Acro already done, that step marks Angle done and forces Horizon.
void FlightModesTraining::StepClock() {
    if (_timeLeft > 0) {
        _timeLeft -= Time::FixedDeltaTime();
        OnFlightModesTrainingTimeLeftUpdate.Invoke(_timeLeft);
        return;
    }
    _timeLeft = SECONDS_PER_MODE;
    if (!_acroFlightModeDone) {
        _acroFlightModeDone = true;
        ForceFlightMode(DroneFlightMode::ANGLE);
    } else if (!_angleFlightModeDone) {
        _angleFlightModeDone = true;
        ForceFlightMode(DroneFlightMode::HORIZON);
    } else if (!_horizonFlightModeDone) {
        _horizonFlightModeDone = true;
        ChangeTrainingState(TrainingState::SUCCESS);
    }
}

void FlightModesTraining::ReleaseHeld() {
    ForceFlightMode(DroneFlightMode::ACRO);
    SetActiveFlightModesTrainingObjective.Invoke(false);
}

}  // namespace nimbrel
