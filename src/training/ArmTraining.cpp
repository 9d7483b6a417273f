/*
 * Teaches arming through the stick pipeline's arm-state event, which is heard only while the
 * lesson is enabled. The event handler records the first arm and the disarm after it as flags; the
 * physics step reads both flags and ends the lesson.
 */
#include "training/ArmTraining.h"

#include "controls/JoystickManager.h"

namespace nimbrel {

void ArmTraining::OnEnable() {
    TrainingBase::OnEnable();
    JoystickManager::OnArmStateUpdate.Add(this, &ArmTraining::OnArmStateUpdate);
}

void ArmTraining::OnDisable() {
    TrainingBase::OnDisable();
    JoystickManager::OnArmStateUpdate.Remove(this, &ArmTraining::OnArmStateUpdate);
}

void ArmTraining::OnPilotState() {
    TrainingBase::OnPilotState();
    SetActiveArmTrainingObjective.Invoke(true);
    if (JoystickManager* sticks = JoystickManager::Instance()) {
        // The intro left the drone armed, so it is disarmed here before the arm input is freed;
        // otherwise the pilot would have nothing to arm.
        sticks->SetArmedStatus(false, true);
        sticks->FreezeArm(false);
    }
}

void ArmTraining::OnArmStateUpdate(bool isArmed) {
    if (!IsFlyingUnpaused()) return;
    if (isArmed && !_armComplete) {
        _armComplete = true;
        OnArmTrainingArmComplete.Invoke();
    } else if (_armComplete && !_disarmComplete && !isArmed) {
        _disarmComplete = true;
        OnArmTrainingDisarmComplete.Invoke();
    }
}

void ArmTraining::FixedUpdate() {
    if (State() == TrainingState::PILOT && _armComplete && _disarmComplete)
        ChangeTrainingState(TrainingState::SUCCESS);
}

void ArmTraining::ReleaseHeld() {
    // Goes back to the armed state that the intro sets for each lesson.
    if (JoystickManager* sticks = JoystickManager::Instance()) sticks->SetArmedStatus(true, true);
    SetActiveArmTrainingObjective.Invoke(false);
    ResetArmTrainingObjective.Invoke();
}

}  // namespace nimbrel
