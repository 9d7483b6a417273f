/*
 * Loads the battery record, derives the limits at start and updates the cell voltage on each
 * Refresh. OnAwake must come first, since OnStart and Refresh read the profile it fills. The
 * motors' currents come back through Escs for the average.
 */
#include "drone/electronics/Battery.h"

#include "core/NimbrelPaths.h"
#include "drone/assembly/RealDroneAssembler.h"
#include "drone/electronics/Motor.h"
#include "drone/electronics/QuadMotors.h"
#include "drone/electronics/SpeedController.h"
#include "drone/physics/RealDronePhysic.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/scene/GameObject.h"

namespace nimbrel {

void RDBattery::OnAwake() {
    BatteryModule::OnAwake();
    BatteryProfileJSON record;
    if (!LoadRecordFile("RDBattery :: OnAwake", "Battery",
                        NimbrelPaths::GetBatteryProfileFilePath(BatteryProfileName), record)) {
        MarkFailed();
        return;
    }
    BatteryProfile.CopyFromOriginal(record);
}

void RDBattery::OnStart() {
    BatteryModule::OnStart();
    Name = BatteryProfile.Name;
    Weight = BatteryProfile.Weight;
    CurrentCapacity = BatteryProfile.MaxCapacity;
    // With a CRating of 100 and a MaxCapacity of 1500 this is 100 * 1500 / 1000 = 150.
    MaxSustainedPowerDrawFromBattery = BatteryProfile.CRating * BatteryProfile.MaxCapacity / 1000.0f;
    if (Drone && Drone->Assembler()) {
        const auto& escs = Drone->Assembler()->Escs();
        // The loop stops at the shorter list, and a slot without a part is null.
        for (size_t i = 0; i < Escs.size() && i < escs.size(); ++i)
            Escs[i] =
                escs[i] ? escs[i]->GetGameObject()->GetComponent<ElectronicSpeedControlModule>() : nullptr;
    }
}

void RDBattery::Refresh(float /*deltaTime*/) {
    const float v = BatteryProfile.VoltagePerCellCurve.Evaluate(CurrentCapacity);
    CurrentVoltagePerCell = v;
    RealVoltagePerCell = v;
    float sum = 0;
    for (ElectronicSpeedControlModule* esc : Escs)
        if (esc && esc->Motor) sum += esc->Motor->CurrentAmperage;
    // Slots without a controller or motor add nothing, yet the sum is still split by the full
    // motor count: 20 + 20 + 20 + 0 gives 15.
    averageElectricityPull = sum / MOTOR_COUNT;
}

void RDBattery::RechargeBattery() {
    CurrentCapacity = BatteryProfile.MaxCapacity;
    OnRecharge.Invoke();
}

}  // namespace nimbrel
