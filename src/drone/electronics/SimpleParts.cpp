/*
 * Loads the camera's record by profile name when the part awakes and takes its name and weight
 * from it, or marks the part failed.
 */
#include "drone/electronics/SimpleParts.h"

#include "core/NimbrelPaths.h"
#include "drone/profiles/ProfileFiles.h"

namespace nimbrel {

void CameraModule::OnAwake() {
    CameraProfileJSON record;
    if (!LoadRecordFile("CameraModule :: OnAwake", "Camera",
                        NimbrelPaths::GetCameraProfileFilePath(CameraProfileName), record)) {
        MarkFailed();
        return;
    }
    CameraProfile.CopyFromOriginal(record);
    Name = CameraProfile.Name;
    Weight = CameraProfile.Weight;
}

}  // namespace nimbrel
