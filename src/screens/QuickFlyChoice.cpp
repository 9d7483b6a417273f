/*
 * Picks a map and a track file in two passes: the remembered pair first, then a scan of the maps
 * in list order. Both passes accept a file only through IsFreestyleTrack, which reads the whole
 * track, so one that fails to load or has another type is passed over. The outputs are written
 * only just before true is returned.
 */
#include "screens/QuickFlyChoice.h"

#include <algorithm>
#include <vector>

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "race/RaceFiles.h"
#include "race/TrackData.h"

namespace nimbrel {

bool QuickFlyChoice::Choose(const Maps& maps, const std::string& lastMap, const std::string& lastTrack,
                            Map& map, std::string& trackFilePath) {
    // The last free flight, as long as its map and its track file are still there as they were.
    if (const Map* last = lastMap.empty() ? nullptr : maps.Find(lastMap)) {
        const std::string path = NimbrelPaths::GetTrackDataPerMapAndTrack(lastMap, lastTrack);
        if (IsFreestyleTrack(path)) {
            map = *last;
            trackFilePath = path;
            return true;
        }
    }
    for (const Map& candidate : maps.Data) {
        // Hidden maps are left out of the scan only; a remembered map is taken above even if it is
        // hidden.
        if (candidate.IsHidden) continue;
        const std::string path = FirstFreestyleTrack(candidate);
        if (path.empty()) continue;
        map = candidate;
        trackFilePath = path;
        return true;
    }
    Log::Warning("QuickFlyChoice :: Choose :: no map has a free-flight track");
    return false;
}

bool QuickFlyChoice::IsFreestyleTrack(const std::string& trackFilePath) {
    TrackData track;
    return RaceFiles::ReadTrack(trackFilePath, track) == RaceFiles::ReadResult::LOADED &&
           track.TrackType == TrackType::FREESTYLE;
}

std::string QuickFlyChoice::FirstFreestyleTrack(const Map& map) {
    const std::string folder = NimbrelPaths::GetRaceGatesFolderForMap(map.BuildSceneName);
    if (folder.empty() || !FileSystem::DirectoryExists(folder)) return {};
    std::vector<std::string> files = FileSystem::ListFiles(folder);
    // Sorting makes the pick independent of the order in which the folder is listed.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        if (IsFreestyleTrack(file)) return file;
    return {};
}

}  // namespace nimbrel
