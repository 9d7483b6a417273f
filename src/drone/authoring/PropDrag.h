#pragma once
// Authoring tool: reads and writes one prop-drag file of the authored package,
// <root>/PropData/<PropDragProfileName>.json. Writing never replaces an existing file unless ReplaceExisting
// is set, and always goes through a temporary file.
#include <string>

#include "drone/profiles/DroneSettingsProfile.h"
#include "engine/scene/Component.h"

namespace nimbrel {

class PropDrag : public Component {
public:
    std::string SavePath;
    std::string PropDragProfileName = "Default";
    bool ReplaceExisting = false;

    // Reads the file into a new record; false (logged) when it cannot be read.
    bool LoadProfile();
    // Writes the record as compact JSON; false (logged) when nothing was written.
    bool CreateProfile();

    PropDragClass& Profile() { return _propDrag; }

private:
    // Builds SavePath from PropDragProfileName; false for a refused name.
    bool UpdateSavePath();

    PropDragClass _propDrag;
};

}  // namespace nimbrel
