/*
 * Holds a frame's values in a JSON record, with one pose per mounted part, and hands them to a
 * derived type by assigning the shared base.
 */
#pragma once
// Frame record (Parts/Frame/<name>.json): size, kind and the mount poses of every part relative to the frame.
#include <string>

#include "engine/json/JsonMath.h"

namespace nimbrel {

struct PositionAndRotation {
    Vector3 Position;
    Quaternion Rotation;

    PositionAndRotation() = default;
    // The rotation arguments go x, y, z, w, so a mount with no turn ends in 0, 0, 0, 1.
    PositionAndRotation(float x, float y, float z, float qx, float qy, float qz, float qw)
        : Position(x, y, z), Rotation(qx, qy, qz, qw) {}

    static const JsonFieldTable<PositionAndRotation>& Fields();
};

struct FrameProfileJSON {
    std::string Name;
    float Weight = 0;
    float Width = 0;
    float Length = 0;
    float Height = 0;
    std::string Type;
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
    PositionAndRotation ParExtraCamera;

    static const JsonFieldTable<FrameProfileJSON>& Fields();
};

struct FrameProfile : FrameProfileJSON {
    // One assignment covers the whole base, so a mount pose added to the JSON record comes along,
    // while fields declared in FrameProfile would be left alone.
    void CopyFromOriginal(const FrameProfileJSON& original) {
        static_cast<FrameProfileJSON&>(*this) = original;
    }
};

}  // namespace nimbrel
