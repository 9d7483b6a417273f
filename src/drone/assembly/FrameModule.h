#pragma once
// The frame: its size and kind from the frame file, and the anchors the other parts are mounted on.
#include <string>

#include "drone/assembly/Module.h"
#include "drone/profiles/FrameProfile.h"

namespace nimbrel {

class FrameModule : public Module {
public:
    float Width = 0;
    float Length = 0;
    float Height = 0;
    std::string Type;
    // Filled only by DebugJsonFile, from the anchors' current poses.
    PositionAndRotation ParRearRightMotor;
    PositionAndRotation ParFrontRightMotor;
    PositionAndRotation ParRearLeftMotor;
    PositionAndRotation ParFrontLeftMotor;
    PositionAndRotation ParRearRightEsc;
    PositionAndRotation ParFrontRightEsc;
    PositionAndRotation ParRearLeftEsc;
    PositionAndRotation ParFrontLeftEsc;
    PositionAndRotation ParCamera;
    PositionAndRotation ParAntena;
    PositionAndRotation ParBattery;
    PositionAndRotation ParExtraCameraPosition;
    std::string FrameProfileName;
    nimbrel::FrameProfile FrameProfile;
    Transform* RearRightMotorPosition = nullptr;
    Transform* FrontRightMotorPosition = nullptr;
    Transform* RearLeftMotorPosition = nullptr;
    Transform* FrontLeftMotorPosition = nullptr;
    Transform* RearRightEscPosition = nullptr;
    Transform* FrontRightEscPosition = nullptr;
    Transform* RearLeftEscPosition = nullptr;
    Transform* FrontLeftEscPosition = nullptr;
    Transform* CameraPosition = nullptr;
    Transform* AntenaPosition = nullptr;
    Transform* BatteryPosition = nullptr;
    Transform* ExtraCameraPosition = nullptr;
};

class RDFrame : public FrameModule {
public:
    // Loads the frame file and places the anchors as soon as the frame exists, before any part is mounted.
    void Awake() override;
    // Copies the anchors' poses into the Par... fields and logs the frame as JSON: frame files are made this
    // way.
    void DebugJsonFile();
};

}  // namespace nimbrel
