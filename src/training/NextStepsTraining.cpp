/*
 * Ends on Proceed by going from INTRO directly to DESTROY, so neither the base's throttle check
 * nor PILOT takes place.
 */
#include "training/NextStepsTraining.h"

namespace nimbrel {

void NextStepsTraining::OnProceedButtonClicked() {
    if (State() == TrainingState::INTRO) ChangeTrainingState(TrainingState::DESTROY);
}

}  // namespace nimbrel
