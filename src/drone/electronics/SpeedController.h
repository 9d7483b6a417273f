#pragma once
// A speed controller passes its command (0 idle, 1 full, up to 1.2 with the Acro boost) to its motor.
#include "drone/assembly/Module.h"

namespace nimbrel {

class MotorModule;

class ElectronicSpeedControlModule : public Module {
public:
    float Value = 0;
    MotorModule* Motor = nullptr;

    virtual void OnRefresh(float /*deltaTime*/, float /*value*/) {}
};

class RDElectronicSpeedControl : public ElectronicSpeedControlModule {
public:
    void OnRefresh(float deltaTime, float value) override;
};

}  // namespace nimbrel
