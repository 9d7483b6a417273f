#pragma once
// The recorded laps of one track, newest first.
#include <vector>

#include "race/GhostDataPerLap.h"

namespace nimbrel {

struct GhostData {
    // At most five when written by the simulator; a longer hand-made list is read whole.
    std::vector<GhostDataPerLap> Data;

    static const JsonFieldTable<GhostData>& Fields() {
        static const auto fields = JsonFields<GhostData>(JsonField("Data", &GhostData::Data));
        return fields;
    }
};

}  // namespace nimbrel
