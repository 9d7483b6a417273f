/*
 * Listens to the slider only while enabled and hands each change straight to Accept.
 */
#include "widgets/NimbrelMSliderElement.h"

namespace nimbrel {

void NimbrelMSliderElement::OnEnable() {
    ListenToSlider(true);
}

void NimbrelMSliderElement::OnDisable() {
    ListenToSlider(false);
}

void NimbrelMSliderElement::OnValueChanged(float newValue) {
    Accept(newValue);
}

}  // namespace nimbrel
