/*
 * Passes clicks on an on-screen button to JoystickManager as a request for the opposite of the
 * current armed state. The handler is registered only while the component is active and enabled.
 */
#include "controls/ArmButtonMobile.h"

#include "controls/JoystickManager.h"
#include "engine/core/Log.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {

// The old button is released before the reference is overwritten; otherwise its clicks would still
// arrive here.
void ArmButtonMobile::SetButton(NimbrelMIconButton* button) {
    if (IsActiveAndEnabled() && _nimbrelIconButton)
        _nimbrelIconButton->OnClick.Remove(this, &ArmButtonMobile::OnClicked);
    _nimbrelIconButton = button;
    if (IsActiveAndEnabled() && button) button->OnClick.Add(this, &ArmButtonMobile::OnClicked);
}

void ArmButtonMobile::OnEnable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Add(this, &ArmButtonMobile::OnClicked);
}

void ArmButtonMobile::OnDisable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Remove(this, &ArmButtonMobile::OnClicked);
}

void ArmButtonMobile::OnClicked(NimbrelUIBase*) {
    if (JoystickManager* joystick = JoystickManager::Instance())
        joystick->SetArmedStatus(!joystick->Armed(), false);
    else
        Log::Error("ArmButtonMobile :: OnClick :: no joystick manager");
}

}  // namespace nimbrel
