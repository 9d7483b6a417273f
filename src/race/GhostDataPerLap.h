#pragma once
// One recorded lap: how long the recording ran, when it ended, and its samples.
#include <vector>

#include "engine/core/DateTimeOffset.h"
#include "race/GhostDataPerFrame.h"

namespace nimbrel {

struct GhostDataPerLap {
    // Seconds from the start of the recording to its end, on the recorder's own clock.
    float LapTime = 0.0f;
    // Local time at which the recording ended.
    DateTimeOffset DateOfCreation;
    std::vector<GhostDataPerFrame> Data;

    static const JsonFieldTable<GhostDataPerLap>& Fields() {
        static const auto fields =
            JsonFields<GhostDataPerLap>(JsonField("LapTime", &GhostDataPerLap::LapTime),
                                        JsonField("DateOfCreation", &GhostDataPerLap::DateOfCreation),
                                        JsonField("Data", &GhostDataPerLap::Data));
        return fields;
    }
};

}  // namespace nimbrel
