#pragma once
// Hides its own object after 15 s of active time. The count is never reset: re-activated later, the object
// hides again at the next physics step.
#include "engine/scene/Component.h"

namespace nimbrel {

class HideGameObject : public Component {
public:
    void SetTimeLeft(float seconds) { _timeLeft = seconds; }
    void FixedUpdate() override;

private:
    float _timeLeft = 15.0f;
};

}  // namespace nimbrel
