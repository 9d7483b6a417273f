#pragma once
// What Quick fly starts: a free flight on the map and FREESTYLE track flown last, or, before any free flight
// in this run, the first FREESTYLE track (in name order) of the first map that has one.
#include <string>

#include "core/Maps.h"

namespace nimbrel {

class QuickFlyChoice {
public:
    // The map and the track file; false (logged) when no map has a FREESTYLE track.
    static bool Choose(const Maps& maps, const std::string& lastMap, const std::string& lastTrack, Map& map,
                       std::string& trackFilePath);

private:
    static bool IsFreestyleTrack(const std::string& trackFilePath);
    static std::string FirstFreestyleTrack(const Map& map);
};

}  // namespace nimbrel
