#pragma once
// Arming: with the arm input freed (and the throttle still frozen at idle, so arming is never refused) the
// pilot arms once and then disarms once. A disarm before the first arm counts for nothing; switch changes
// made while the flight is paused are ignored.
#include "training/TrainingBase.h"

namespace nimbrel {

class ArmTraining : public TrainingBase {
public:
    static inline Event<bool> SetActiveArmTrainingObjective;
    static inline Event<> OnArmTrainingArmComplete;
    static inline Event<> OnArmTrainingDisarmComplete;
    static inline Event<> ResetArmTrainingObjective;

    bool ArmComplete() const { return _armComplete; }
    bool DisarmComplete() const { return _disarmComplete; }

    void OnArmStateUpdate(bool isArmed);
    void ReleaseHeld() override;
    void FixedUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPilotState() override;

private:
    bool _armComplete = false;
    bool _disarmComplete = false;
};

}  // namespace nimbrel
