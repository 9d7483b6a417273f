/*
 * Keeps OnClicked subscribed to the button's OnClick while enabled, and passes each click to the
 * subclass's Act.
 */
#include "controls/TouchButtonAction.h"

#include "widgets/NimbrelUIBase.h"

namespace nimbrel {

void TouchButtonAction::SetButton(NimbrelUIBase* button) {
    // Unsubscribes before _button is overwritten; afterwards the old button would be out of reach
    // and still trigger Act.
    if (IsActiveAndEnabled() && _button) _button->OnClick.Remove(this, &TouchButtonAction::OnClicked);
    _button = button;
    if (IsActiveAndEnabled() && button) button->OnClick.Add(this, &TouchButtonAction::OnClicked);
}

void TouchButtonAction::OnEnable() {
    if (_button) _button->OnClick.Add(this, &TouchButtonAction::OnClicked);
}

void TouchButtonAction::OnDisable() {
    if (_button) _button->OnClick.Remove(this, &TouchButtonAction::OnClicked);
}

void TouchButtonAction::OnClicked(NimbrelUIBase*) {
    Act();
}

}  // namespace nimbrel
