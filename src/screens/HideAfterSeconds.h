#pragma once
// Switches its object off a while after it was switched on: a warning that shows itself and goes by itself.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace nimbrel {

class HideAfterSeconds : public Component {
public:
    float Seconds() const { return _seconds; }
    void SetSeconds(float seconds) { _seconds = seconds; }

    void OnEnable() override;

private:
    Routine HideLater();

    float _seconds = 3.0f;
};

}  // namespace nimbrel
