#pragma once
// The drone template and the part templates it is assembled from. Template names equal the part names used in
// the assembler files (Parts/Assembler/*.json).
namespace nimbrel {

struct DroneTemplates {
    static constexpr const char* DRONE = "Drone";

    // Registers the layers, the drone template and every part template; safe to call more than once.
    static void Register();
};

}  // namespace nimbrel
