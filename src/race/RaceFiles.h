#pragma once
// The three files of the race tracks: track files (read only, from the data package), highscore files
// (pretty) and ghost files (compact), both the pilot's own. Reading is strict about types: a file that is not
// JSON, or holds a member of the wrong type, counts as unreadable as a whole, with one log line, so no record
// is ever built from half a file. Missing members keep their construction values and unknown ones are
// ignored.
#include <cstddef>
#include <string>
#include <string_view>

#include "race/GhostData.h"
#include "race/HighscoreData.h"
#include "race/TrackData.h"

namespace nimbrel {

class RaceFiles {
public:
    // Any track whose name holds this word (as written) lives in the training folder of the training map.
    static constexpr std::string_view TRAINING_TRACK_WORD = "Training";
    // An unreadable highscore or ghost file is moved aside under its own name plus this ending, so the next
    // save does not destroy what might still be recovered.
    static constexpr std::string_view CORRUPT_FILE_ENDING = ".corrupt";

    // Bounds of a track file, far above any real track, so that a hostile or broken file is refused before
    // it costs the loader its time and memory: the file's size, the entries of each gate list, the anchors
    // of the racing line and how far from the map's origin an anchor may lie (metres).
    static constexpr std::size_t MAX_TRACK_FILE_BYTES = 4u << 20;
    static constexpr std::size_t MAX_TRACK_GATES = 4000;
    static constexpr std::size_t MAX_LINE_ANCHORS = 10000;
    static constexpr float MAX_ANCHOR_COORDINATE = 100000.0f;

    enum class ReadResult { LOADED, MISSING, UNREADABLE };

    // Empty (logged by the paths) when a name would leave its folder.
    static std::string TrackFilePath(std::string_view sceneName, std::string_view trackName);

    // `problem` says what is wrong when false; `out` is then untouched.
    static bool ParseTrack(std::string_view text, TrackData& out, std::string& problem);
    static bool ParseHighscores(std::string_view text, HighscoreData& out, std::string& problem);
    static bool ParseGhosts(std::string_view text, GhostData& out, std::string& problem);

    // A missing file is not logged here (the caller has its own words for it); an unreadable one is, once.
    static ReadResult ReadTrack(const std::string& path, TrackData& out);
    // A missing file is an empty record, silently; an unreadable one is an empty record too, logged once and
    // moved aside.
    static HighscoreData ReadHighscores(const std::string& path);
    static GhostData ReadGhosts(const std::string& path);

    static std::string HighscoresText(const HighscoreData& data);
    static std::string GhostsText(const GhostData& data);
    // Creates the map's folder when missing and replaces the whole file through a temporary file, so a
    // failed write leaves the previous file as it was. False (logged) on failure.
    static bool WriteHighscores(const std::string& directory, const std::string& path,
                                const HighscoreData& data);
    static bool WriteGhosts(const std::string& directory, const std::string& path, const GhostData& data);
};

}  // namespace nimbrel
