#pragma once
// Authoring tool: reads and writes one motor part file of the authored package,
// <root>/Parts/Motor/<MotorName>.json. Writing never replaces an existing file unless ReplaceExisting is set,
// and always goes through a temporary file.
#include <string>

#include "drone/profiles/MotorProfile.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class MotorData : public Component {
public:
    std::string SavePath;
    std::string MotorName = "Default";
    bool ReplaceExisting = false;

    // Reads the file into a new record; false (logged) when it cannot be read.
    bool LoadProfile();
    // Writes the record as compact JSON; false (logged) when nothing was written.
    bool CreateProfile();

    MotorProfileJSON& Profile() { return _motorProfile; }

private:
    // Builds SavePath from MotorName; false for a refused name.
    bool UpdateSavePath();

    MotorProfileJSON _motorProfile;
};

}  // namespace nimbrel
