/*
 * Moves a prop-drag record between memory and its JSON file, with UpdateSavePath run first in both
 * directions.
 */
#include "drone/authoring/PropDrag.h"

#include "drone/authoring/DirectoryNPaths.h"
#include "drone/profiles/ProfileFiles.h"

namespace nimbrel {

bool PropDrag::UpdateSavePath() {
    SavePath = DirectoryNPaths::InRoot("PropDrag", DirectoryNPaths::PropData, PropDragProfileName,
                                       DirectoryNPaths::JsonExtension);
    return !SavePath.empty();
}

bool PropDrag::LoadProfile() {
    Log::Info("LoadProfile()");
    if (!UpdateSavePath()) return false;
    PropDragClass record;
    // The held record is replaced only after this succeeds, so a failed load keeps the earlier
    // values.
    if (!LoadRecordFile("PropDrag :: LoadProfile", "PropData", SavePath, record)) return false;
    _propDrag = std::move(record);
    return true;
}

bool PropDrag::CreateProfile() {
    Log::Info("CreateProfile()");
    if (!UpdateSavePath()) return false;
    const std::string text = ToJson(_propDrag);
    // The flag picks between overwriting and creating; both receive the same text.
    return ReplaceExisting ? FileSystem::WriteAllText(SavePath, text)
                           : FileSystem::WriteNewFile(SavePath, text);
}

}  // namespace nimbrel
