/*
 * Ends the lesson straight from its intro, skipping the pilot phase and its throttle check, and
 * swaps both pictures, leaving an area untouched when its name is empty.
 */
#include "training/NextStepsTraining.h"

namespace nimbrel {

void NextStepsTraining::OnProceedButtonClicked() {
    if (State() == TrainingState::INTRO) ChangeTrainingState(TrainingState::DESTROY);
}

void NextStepsTraining::UpdateImageArea1() {
    if (!LessonPictures().TavuDrone.empty()) OnImageArea1Update.Invoke(LessonPictures().TavuDrone);
}

void NextStepsTraining::UpdateImageArea2() {
    if (!LessonPictures().Keyboard.empty()) OnImageArea2Update.Invoke(LessonPictures().Keyboard);
}

}  // namespace nimbrel
