/*
 * Stores the command it is given and hands it on to its motor in the same call, if one is
 * attached.
 */
#include "drone/electronics/SpeedController.h"

#include "drone/electronics/Motor.h"
#include "engine/core/Log.h"

namespace nimbrel {

void RDElectronicSpeedControl::OnRefresh(float deltaTime, float value) {
    ElectronicSpeedControlModule::OnRefresh(deltaTime, value);
    if (ConsoleWrite) Log::Info("ESC :: Refresh()");
    Value = value;
    if (Motor) Motor->OnRefresh(deltaTime, value);
}

}  // namespace nimbrel
