#pragma once
// What kind of flight a track is: free flight, a timed race over its timing gates, or the training lessons.
#include <cstdint>

#include "engine/json/Json.h"

namespace nimbrel {

enum class TrackType : uint8_t {
    FREESTYLE = 0,
    RACE = 1,
    TRAINING = 2,
};

// Track files store the kind as a whole number. A number outside the three kinds is read as free flight,
// with a warning, because such a track has neither laps nor lessons.
template <>
struct JsonTraits<TrackType> {
    static ordered_json Write(const TrackType& value) { return static_cast<int>(value); }
    static bool Read(const ordered_json& json, TrackType& value) {
        if (!json.is_number_integer() && !json.is_number_unsigned()) return false;
        const long long read = json.get<long long>();
        if (read < 0 || read > 2) {
            Log::Warning(Str("TrackData :: TrackType :: unknown track type ", read, ", read as FREESTYLE"));
            value = TrackType::FREESTYLE;
            return true;
        }
        value = static_cast<TrackType>(read);
        return true;
    }
};

}  // namespace nimbrel
