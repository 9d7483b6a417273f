#pragma once
// Motor and battery part records (Parts/Motor/<name>.json, Parts/Battery/<name>.json).
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct MotorProfileJSON {
    std::string Name;
    std::string MotorName;
    std::string PropellerName;
    std::string PropellerSpecs;
    float Weight = 0;
    // rpm per volt
    float KV = 0;
    // Reaction torque at full command.
    float MaxTorque = 0;
    // Pack voltage to the most current the motor can draw (A).
    AnimationCurve CurveVoltageCurrent;
    // Current (A) to rotation speed (rpm).
    AnimationCurve CurveCurrentRPM;
    // Rotation speed (rpm) to static thrust (g).
    AnimationCurve CurveRPMThrust;

    static const JsonFieldTable<MotorProfileJSON>& Fields();
};

struct MotorProfile : MotorProfileJSON {
    void CopyFromOriginal(const MotorProfileJSON& original) {
        static_cast<MotorProfileJSON&>(*this) = original;
    }
};

struct BatteryProfileJSON {
    std::string Name;
    float Weight = 0;
    // mAh
    float MaxCapacity = 0;
    float CRating = 0;
    // Nominal volts per cell.
    float VoltagePerCells = 0;
    int NumberOfCells = 0;
    float CellInnerResistance = 0;
    // Remaining capacity (mAh) to volts per cell.
    AnimationCurve VoltagePerCellCurve;

    static const JsonFieldTable<BatteryProfileJSON>& Fields();
};

struct BatteryProfile : BatteryProfileJSON {
    void CopyFromOriginal(const BatteryProfileJSON& original) {
        static_cast<BatteryProfileJSON&>(*this) = original;
    }
};

}  // namespace nimbrel
