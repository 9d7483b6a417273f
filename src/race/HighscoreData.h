#pragma once
// The best race times of one track.
#include <vector>

#include "engine/json/Json.h"

namespace nimbrel {

struct HighscoreData {
    // Seconds, fastest first, at most five.
    std::vector<float> TrackTimes;

    static const JsonFieldTable<HighscoreData>& Fields() {
        static const auto fields =
            JsonFields<HighscoreData>(JsonField("TrackTimes", &HighscoreData::TrackTimes));
        return fields;
    }
};

}  // namespace nimbrel
