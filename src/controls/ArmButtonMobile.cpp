/*
 * A tap reverses the joystick manager's present armed state through SetArmedStatus; without a
 * manager it only logs an error.
 */
#include "controls/ArmButtonMobile.h"

#include "controls/JoystickManager.h"
#include "engine/core/Log.h"

namespace nimbrel {

void ArmButtonMobile::Act() {
    if (JoystickManager* joystick = JoystickManager::Instance())
        joystick->SetArmedStatus(!joystick->Armed(), false);
    else
        Log::Error("ArmButtonMobile :: OnClick :: no joystick manager");
}

}  // namespace nimbrel
