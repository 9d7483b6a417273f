#pragma once
// The touch settings row for a continuous value: every change of its bar counts, since a finger works the
// bar without hovering it first, and there is no hover look.
#include "widgets/NimbrelSliderElement.h"

namespace nimbrel {

class NimbrelMSliderElement : public NimbrelSliderElement {
public:
    void OnValueChanged(float newValue) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace nimbrel
