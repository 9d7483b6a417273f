/*
 * Hands each tap to the joystick manager, keeping no mode of its own; without a manager it logs an
 * error.
 */
#include "controls/FlightModeButtonMobile.h"

#include "controls/JoystickManager.h"
#include "engine/core/Log.h"

namespace nimbrel {

void FlightModeButtonMobile::Act() {
    if (JoystickManager* joystick = JoystickManager::Instance())
        joystick->ToglgeThroughFlightMode();
    else
        Log::Error("FlightModeButtonMobile :: OnClick :: no joystick manager");
}

}  // namespace nimbrel
