#pragma once
// A text-only lesson: the panel explains, Proceed ends it.
#include "training/TrainingBase.h"

namespace nimbrel {

class BasicsTraining : public TrainingBase {
public:
    void OnProceedButtonClicked() override;
};

}  // namespace nimbrel
