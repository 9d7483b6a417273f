/*
 * Moves frame data in two directions: from the frame file onto the anchors at Awake, and from the
 * anchors back into a JSON record in the log. Loading fills FrameProfile and the module's size
 * fields, whereas the export takes its poses from the anchors themselves, so adjustments made in
 * the scene after loading show up in the output.
 */
#include "drone/assembly/FrameModule.h"

#include "core/NimbrelPaths.h"
#include "drone/profiles/ProfileFiles.h"
#include "engine/scene/Transform.h"

namespace nimbrel {

void RDFrame::Awake() {
    FrameProfileJSON record;
    if (!LoadRecordFile("RDFrame :: Awake", "Frame", NimbrelPaths::GetFrameDataFilePath(FrameProfileName),
                        record)) {
        // Returns with the anchors and size fields untouched; IsUsable then reports false.
        MarkFailed();
        return;
    }
    FrameProfile.CopyFromOriginal(record);
    Name = FrameProfile.Name;
    Weight = FrameProfile.Weight;
    Width = FrameProfile.Width;
    Length = FrameProfile.Length;
    Height = FrameProfile.Height;
    Type = FrameProfile.Type;

    // The poses point into the FrameProfile member, so it has to be filled before this table is
    // used.
    const std::pair<Transform*, const PositionAndRotation*> anchors[] = {
        {RearRightMotorPosition, &FrameProfile.ParRearRightMotor},
        {FrontRightMotorPosition, &FrameProfile.ParFrontRightMotor},
        {RearLeftMotorPosition, &FrameProfile.ParRearLeftMotor},
        {FrontLeftMotorPosition, &FrameProfile.ParFrontLeftMotor},
        {RearRightEscPosition, &FrameProfile.ParRearRightEsc},
        {FrontRightEscPosition, &FrameProfile.ParFrontRightEsc},
        {RearLeftEscPosition, &FrameProfile.ParRearLeftEsc},
        {FrontLeftEscPosition, &FrameProfile.ParFrontLeftEsc},
        {CameraPosition, &FrameProfile.ParCamera},
        {AntenaPosition, &FrameProfile.ParAntena},
        {BatteryPosition, &FrameProfile.ParBattery},
    };
    for (const auto& [anchor, pose] : anchors) {
        // An anchor that was not assigned is skipped, and the others are still placed.
        if (!anchor) continue;
        anchor->SetLocalPosition(pose->Position);
        // A hand-written rotation that is not quite unit length would shear the part it carries.
        anchor->SetLocalRotation(pose->Rotation.Normalized());
    }
}

// Runs in two steps, anchors to Par fields and then Par fields to the record, so the module's own
// fields are overwritten as well.
void RDFrame::DebugJsonFile() {
    const std::pair<Transform*, PositionAndRotation*> anchors[] = {
        {RearRightMotorPosition, &ParRearRightMotor},
        {FrontRightMotorPosition, &ParFrontRightMotor},
        {RearLeftMotorPosition, &ParRearLeftMotor},
        {FrontLeftMotorPosition, &ParFrontLeftMotor},
        {RearRightEscPosition, &ParRearRightEsc},
        {FrontRightEscPosition, &ParFrontRightEsc},
        {RearLeftEscPosition, &ParRearLeftEsc},
        {FrontLeftEscPosition, &ParFrontLeftEsc},
        {CameraPosition, &ParCamera},
        {AntenaPosition, &ParAntena},
        {BatteryPosition, &ParBattery},
        {ExtraCameraPosition, &ParExtraCameraPosition},
    };
    for (const auto& [anchor, pose] : anchors) {
        // Without an anchor the Par field keeps what it held before, and that value is what gets
        // exported.
        if (!anchor) continue;
        pose->Position = anchor->LocalPosition();
        pose->Rotation = anchor->LocalRotation();
    }
    // The frame file's own key for the extra camera is "ParExtraCamera"; readers ignore the module's longer
    // name.
    FrameProfileJSON out;
    // Name, weight, sizes and type come from the module's fields and not from FrameProfile, so a
    // change made to them since Awake is exported.
    out.Name = Name;
    out.Weight = Weight;
    out.Width = Width;
    out.Length = Length;
    out.Height = Height;
    out.Type = Type;
    out.ParRearRightMotor = ParRearRightMotor;
    out.ParFrontRightMotor = ParFrontRightMotor;
    out.ParRearLeftMotor = ParRearLeftMotor;
    out.ParFrontLeftMotor = ParFrontLeftMotor;
    out.ParRearRightEsc = ParRearRightEsc;
    out.ParFrontRightEsc = ParFrontRightEsc;
    out.ParRearLeftEsc = ParRearLeftEsc;
    out.ParFrontLeftEsc = ParFrontLeftEsc;
    out.ParCamera = ParCamera;
    out.ParAntena = ParAntena;
    out.ParBattery = ParBattery;
    out.ParExtraCamera = ParExtraCameraPosition;
    Log::Info(ToJson(out, true));
}

}  // namespace nimbrel
