/*
 * Describes a drone assembly as a flat list of names, with a derived type that adds no data and
 * takes over a whole record in one assignment.
 */
#pragma once
// The assembly record: which profiles and which part templates make up the drone
// (Parts/Assembler/<name>.json).
#include <string>

#include "engine/json/Json.h"

namespace nimbrel {

struct QuadProfileJSON {
    std::string QuadAssemblyName;
    std::string PidProfileName;
    std::string PhysicsProfileName;
    std::string PropDataName;
    std::string FrameName;
    std::string MotorName;
    std::string EscName;
    std::string CameraName;
    std::string AntenaName;
    std::string BatteryName;
    std::string ReceiverName;
    std::string FlightControllerName;
    std::string GyroscopeName;
    std::string AccelerometerName;
    std::string ExtraCameraName;

    static const JsonFieldTable<QuadProfileJSON>& Fields();
};

struct QuadProfile : QuadProfileJSON {
    void CopyFromOriginal(const QuadProfileJSON& original) {
        // The cast selects the base assignment, which copies each base member, including ones
        // added later, so this method needs no upkeep.
        static_cast<QuadProfileJSON&>(*this) = original;
    }
};

}  // namespace nimbrel
