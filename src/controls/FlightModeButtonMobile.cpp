/*
 * Passes clicks on an on-screen button to JoystickManager, which steps the flight mode; no mode is
 * kept here. The handler is registered only while the component is active and enabled.
 */
#include "controls/FlightModeButtonMobile.h"

#include "controls/JoystickManager.h"
#include "engine/core/Log.h"
#include "widgets/NimbrelMIconButton.h"

namespace nimbrel {

// Swapping moves the handler from the old button to the new one; passing null just releases the
// old one.
void FlightModeButtonMobile::SetButton(NimbrelMIconButton* button) {
    if (IsActiveAndEnabled() && _nimbrelIconButton)
        _nimbrelIconButton->OnClick.Remove(this, &FlightModeButtonMobile::OnClicked);
    _nimbrelIconButton = button;
    if (IsActiveAndEnabled() && button) button->OnClick.Add(this, &FlightModeButtonMobile::OnClicked);
}

void FlightModeButtonMobile::OnEnable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Add(this, &FlightModeButtonMobile::OnClicked);
}

void FlightModeButtonMobile::OnDisable() {
    if (_nimbrelIconButton) _nimbrelIconButton->OnClick.Remove(this, &FlightModeButtonMobile::OnClicked);
}

void FlightModeButtonMobile::OnClicked(NimbrelUIBase*) {
    if (JoystickManager* joystick = JoystickManager::Instance())
        joystick->ToglgeThroughFlightMode();
    else
        Log::Error("FlightModeButtonMobile :: OnClick :: no joystick manager");
}

}  // namespace nimbrel
