#pragma once
// The closing text-only lesson: the panel says where to go from here, Proceed ends the training.
#include "training/TrainingBase.h"

namespace nimbrel {

class NextStepsTraining : public TrainingBase {
public:
    void OnProceedButtonClicked() override;
};

}  // namespace nimbrel
