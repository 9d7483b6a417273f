#pragma once
// One track of one map as its track file describes it: where the drone starts, the decoration and timing
// gates, the race rules and the anchors of the racing line.
#include <cstdint>
#include <vector>

#include "core/CustomSerializable.h"
#include "race/GateData.h"
#include "race/TrackType.h"

namespace nimbrel {

struct TrackData {
    CustomSerializable::Vector3 DronePosition;
    CustomSerializable::Quaternion DroneRotation;
    std::vector<GateData> VisualGateData;
    // In flying order; the first is the start gate.
    std::vector<GateData> TimerGateData;
    // True: the start gate is also the finish gate; false: the last timing gate is.
    bool EntranceSameAsExit = false;
    // Metres of one lap along the racing line.
    float Length = 0.0f;
    int32_t LapCount = 3;
    nimbrel::TrackType TrackType = nimbrel::TrackType::FREESTYLE;
    // Anchors of the closed racing line; none means the track has no line.
    std::vector<CustomSerializable::Vector3> BezierLapPoints;

    static const JsonFieldTable<TrackData>& Fields() {
        static const auto fields = JsonFields<TrackData>(
            JsonField("DronePosition", &TrackData::DronePosition),
            JsonField("DroneRotation", &TrackData::DroneRotation),
            JsonField("VisualGateData", &TrackData::VisualGateData),
            JsonField("TimerGateData", &TrackData::TimerGateData),
            JsonField("EntranceSameAsExit", &TrackData::EntranceSameAsExit),
            JsonField("Length", &TrackData::Length), JsonField("LapCount", &TrackData::LapCount),
            JsonField("TrackType", &TrackData::TrackType),
            JsonField("BezierLapPoints", &TrackData::BezierLapPoints));
        return fields;
    }
};

}  // namespace nimbrel
