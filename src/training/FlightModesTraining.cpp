/*
 * Runs one countdown three times, forcing Acro, Angle and Horizon in turn. FixedUpdate lets the
 * clock step only in unpaused PILOT, and StepClock marks the mode just flown before it forces the
 * next one. The third expiry ends the lesson, and the release returns the drone to Acro.
 */
#include "training/FlightModesTraining.h"

#include "controls/JoystickManager.h"
#include "engine/scene/Engine.h"

namespace nimbrel {
namespace {

constexpr int ACRO = 0;
constexpr int ANGLE = 1;
constexpr int HORIZON = 2;

void ForceFlightMode(int mode) {
    if (JoystickManager* sticks = JoystickManager::Instance())
        sticks->UpdateFlightModeAndRaiseEvent(mode, true);
}

}  // namespace

// Each flag adds 0 or 1, and StepClock sets them in a fixed order, so 2 means that Acro and Angle
// are done and Horizon is being flown.
int FlightModesTraining::ModesDone() const {
    return int(_acroFlightModeDone) + int(_angleFlightModeDone) + int(_horizonFlightModeDone);
}

void FlightModesTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    SetActiveFlightModesTrainingObjective.Invoke(true);
    OnFlightModesTrainingTimeLeftUpdate.Invoke(_timeLeft);
    // StepClock credits the first expired countdown to Acro, so the flying has to begin in that
    // mode.
    ForceFlightMode(ACRO);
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

// The step that brings the clock to zero or below only reports it; the next step refills it and
// switches the mode. The refilled 30 is not sent itself: with a step of 0.02 s, the first value
// shown for the new mode is 29.98.
void FlightModesTraining::StepClock() {
    if (_timeLeft > 0) {
        _timeLeft -= Time::FixedDeltaTime();
        OnFlightModesTrainingTimeLeftUpdate.Invoke(_timeLeft);
        return;
    }
    _timeLeft = SECONDS_PER_MODE;
    if (!_acroFlightModeDone) {
        _acroFlightModeDone = true;
        ForceFlightMode(ANGLE);
    } else if (!_angleFlightModeDone) {
        _angleFlightModeDone = true;
        ForceFlightMode(HORIZON);
    } else if (!_horizonFlightModeDone) {
        _horizonFlightModeDone = true;
        ChangeTrainingState(TrainingState::SUCCESS);
    }
}

void FlightModesTraining::ReleaseHeld() {
    ForceFlightMode(ACRO);
    SetActiveFlightModesTrainingObjective.Invoke(false);
}

}  // namespace nimbrel
