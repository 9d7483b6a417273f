#pragma once
// A notice that hides its own object 5 s after each showing (counted in physics steps).
#include "engine/scene/Component.h"

namespace nimbrel {

class HideWarningMessage : public Component {
public:
    static constexpr float SHOWN_SECONDS = 5.0f;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    float _timeLeft = SHOWN_SECONDS;
    bool _isVisible = false;
};

}  // namespace nimbrel
