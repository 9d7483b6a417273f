#pragma once
// The closing text-only lesson: the panel says where to go from here, Proceed ends the training. Its
// pictures follow its two texts: the tracks and races to fly under the first, the keys that fly with a
// controller under the second (the controls).
#include "training/TrainingBase.h"

namespace nimbrel {

class NextStepsTraining : public TrainingBase {
public:
    void OnProceedButtonClicked() override;

protected:
    void UpdateImageArea1() override;
    void UpdateImageArea2() override;
};

}  // namespace nimbrel
