#pragma once
// One sample of a recorded lap: when, and where the drone's body was.
#include "core/CustomSerializable.h"

namespace nimbrel {

struct GhostDataPerFrame {
    // Seconds since the recording began.
    float TimeFrame = 0.0f;
    CustomSerializable::Vector3 DronePosition;
    CustomSerializable::Quaternion DroneRotation;

    GhostDataPerFrame() = default;
    GhostDataPerFrame(float timeFrame, Vector3 position, Quaternion rotation)
        : TimeFrame(timeFrame), DronePosition(position), DroneRotation(rotation) {}

    static const JsonFieldTable<GhostDataPerFrame>& Fields() {
        static const auto fields =
            JsonFields<GhostDataPerFrame>(JsonField("TimeFrame", &GhostDataPerFrame::TimeFrame),
                                          JsonField("DronePosition", &GhostDataPerFrame::DronePosition),
                                          JsonField("DroneRotation", &GhostDataPerFrame::DroneRotation));
        return fields;
    }
};

}  // namespace nimbrel
