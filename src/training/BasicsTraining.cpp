/*
 * Proceed takes the lesson from INTRO straight to DESTROY, without the base's throttle check and
 * without PILOT or SUCCESS; later presses do nothing.
 */
#include "training/BasicsTraining.h"

namespace nimbrel {

void BasicsTraining::OnProceedButtonClicked() {
    if (State() == TrainingState::INTRO) ChangeTrainingState(TrainingState::DESTROY);
}

}  // namespace nimbrel
