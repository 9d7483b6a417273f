/*
 * Moves a motor record between memory and its JSON file, deriving SavePath again from MotorName on
 * each load or save.
 */
#include "drone/authoring/MotorData.h"

#include "drone/authoring/DirectoryNPaths.h"
#include "drone/profiles/ProfileFiles.h"

namespace nimbrel {

bool MotorData::UpdateSavePath() {
    SavePath =
        DirectoryNPaths::InRoot("MotorData", Str(DirectoryNPaths::PartsFolder, DirectoryNPaths::MotorsFolder),
                                MotorName, DirectoryNPaths::JsonExtension);
    return !SavePath.empty();
}

bool MotorData::LoadProfile() {
    Log::Info("LoadProfile()");
    if (!UpdateSavePath()) return false;
    // Reading into a local record means a failed load leaves _motorProfile unchanged.
    MotorProfileJSON record;
    if (!LoadRecordFile("MotorData :: LoadProfile", "Motor", SavePath, record)) return false;
    _motorProfile = std::move(record);
    return true;
}

bool MotorData::CreateProfile() {
    Log::Info("CreateProfile()");
    // A refused name leaves SavePath empty, so stop before it reaches a write.
    if (!UpdateSavePath()) return false;
    const std::string text = ToJson(_motorProfile);
    return ReplaceExisting ? FileSystem::WriteAllText(SavePath, text)
                           : FileSystem::WriteNewFile(SavePath, text);
}

}  // namespace nimbrel
