/*
 * BatteryModule holds the state that other parts read, and RDBattery fills it from a profile at
 * start and on each Refresh.
 */
#pragma once
// The battery supplies the voltage that limits the motors' current. It does not discharge during a flight.
#include <array>
#include <string>

#include "drone/assembly/Module.h"
#include "drone/electronics/QuadMotors.h"
#include "drone/profiles/MotorProfile.h"
#include "engine/core/Event.h"

namespace nimbrel {

class ElectronicSpeedControlModule;

class BatteryModule : public Module {
public:
    // A slot may be null, so readers must check it before use.
    std::array<ElectronicSpeedControlModule*, MOTOR_COUNT> Escs{};
    std::string BatteryProfileName;
    nimbrel::BatteryProfile BatteryProfile;
    float CurrentCellInnerResistance = 0;
    float MaxSustainedPowerDrawFromBattery = 0;
    float CurrentCapacity = 0;
    float CurrentVoltagePerCell = 0;
    float RealVoltagePerCell = 0;
    float CurrentVoltage = 0;
};

class RDBattery : public BatteryModule {
public:
    using RDBatteryAction = Event<>;
    // Static, so one subscription hears a recharge of whichever battery, and the event carries no
    // argument to tell which.
    static inline RDBatteryAction OnRecharge;

    float averageElectricityPull = 0;

    void OnAwake() override;
    void OnStart() override;
    void Refresh(float deltaTime) override;
    void RechargeBattery();
};

}  // namespace nimbrel
