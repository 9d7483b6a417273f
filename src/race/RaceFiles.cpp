/*
 * Reads and writes the track, highscore and ghost files, with every text read passing through one
 * strict Parse. A track gets a size check before the strict read and a coordinate check after it;
 * the other two need only the strict read. ReadUserFile turns a missing or damaged user file into
 * an empty record, so its callers have no failure to handle. ReadTrack instead reports MISSING,
 * LOADED or UNREADABLE and leaves the file where it is. Both writers share WriteUserFile, which
 * creates the directory when needed.
 */
#include "race/RaceFiles.h"

#include <cmath>

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {

// The first problem found, as "where: what", or an empty text.
using Problem = std::string;

// A list longer than `limit` is refused before any of it is read.
Problem ListLongerThan(const ordered_json& track, const char* key, std::size_t limit) {
    auto found = track.find(key);
    // Only an oversized array is a problem here. An absent key or a value of another type passes,
    // since judging types is left to the strict read. A list of exactly `limit` entries is
    // accepted.
    if (found == track.end() || !found->is_array() || found->size() <= limit) return {};
    return Str(key, ": ", found->size(), " entries, more than the ", limit, " a track may hold");
}

// Sizes that would cost the loader its time and memory, checked before the file is read.
Problem TrackSizeProblem(const ordered_json& track) {
    // A document that is not an object has no lists to measure, so it goes on to the strict read.
    if (!track.is_object()) return {};
    Problem p = ListLongerThan(track, "VisualGateData", RaceFiles::MAX_TRACK_GATES);
    if (p.empty()) p = ListLongerThan(track, "TimerGateData", RaceFiles::MAX_TRACK_GATES);
    if (p.empty()) p = ListLongerThan(track, "BezierLapPoints", RaceFiles::MAX_LINE_ANCHORS);
    return p;
}

Problem TrackValueProblem(const TrackData& track) {
    for (std::size_t i = 0; i < track.BezierLapPoints.size(); ++i) {
        const CustomSerializable::Vector3& anchor = track.BezierLapPoints[i];
        const std::pair<const char*, float> coordinates[] = {
            {"X", anchor.X}, {"Y", anchor.Y}, {"Z", anchor.Z}};
        for (const auto& [key, value] : coordinates) {
            // Written as a negated <= so that NaN, which fails every comparison, is refused as
            // well; a plain > would let it through.
            if (!(std::fabs(value) <= RaceFiles::MAX_ANCHOR_COORDINATE))
                return Str("BezierLapPoints[", i, "].", key, ": ", value, " lies beyond ",
                           RaceFiles::MAX_ANCHOR_COORDINATE, " m of the map's origin");
        }
    }
    return {};
}

// Strict: a member of the wrong type anywhere refuses the whole file, and only a wholly read record replaces
// `out`. `sizes` may refuse the document before it is read, `values` the record read from it.
template <JsonRecord T>
bool Parse(std::string_view text, T& out, std::string& problem,
           Problem (*sizes)(const ordered_json&) = nullptr, Problem (*values)(const T&) = nullptr) {
    ordered_json json;
    if (!ParseJson(text, json)) {
        problem = "not JSON";
        return false;
    }
    // A null check counts as no problem, which is how highscores and ghosts skip both optional
    // steps.
    if (Problem p = sizes ? sizes(json) : Problem{}; !p.empty()) {
        problem = std::move(p);
        return false;
    }
    // Filled apart from `out`, so a failure halfway through leaves the caller's record as it was.
    T read;
    if (!FromJsonValueStrict(json, read, problem)) return false;
    if (Problem p = values ? values(read) : Problem{}; !p.empty()) {
        problem = std::move(p);
        return false;
    }
    out = std::move(read);
    return true;
}

// Missing: an empty record without a word. Unreadable: an empty record, one log line, and the file moved
// aside.
template <JsonRecord T>
T ReadUserFile(std::string_view who, const std::string& path,
               bool (*parse)(std::string_view, T&, std::string&)) {
    T record;
    if (path.empty() || !FileSystem::FileExists(path)) return record;
    std::string text;
    std::string problem;
    if (FileSystem::ReadAllText(path, text) && parse(text, record, problem)) return record;
    // Still empty when reading the bytes failed, because parse, which names the problem, never
    // ran.
    if (problem.empty()) problem = "it cannot be read";
    const std::string aside = Str(path, RaceFiles::CORRUPT_FILE_ENDING);
    // Moving the file frees the path, so a later save there does not write over the damaged
    // content. If the move fails, the log line leaves out the \"kept as\" part and the caller
    // still gets an empty record.
    const bool kept = FileSystem::MoveFile(path, aside);
    Log::Error(Str(who, " :: '", path, "' cannot be read (", problem, "); ",
                   kept ? Str("kept as '", aside, "', ") : std::string(), "starting from an empty list"));
    return T{};
}

bool WriteUserFile(std::string_view who, const std::string& directory, const std::string& path,
                   const std::string& text) {
    // An empty text is not JSON, so writing it would replace a good file with one that the next
    // read rejects.
    if (path.empty() || text.empty()) {
        Log::Error(Str(who, " :: nothing to write to '", path, "'"));
        return false;
    }
    // An empty directory skips this step and the path is written as given.
    if (!directory.empty() && !FileSystem::DirectoryExists(directory) &&
        !FileSystem::CreateDirectories(directory))
        return false;
    if (!FileSystem::WriteAllText(path, text)) {
        Log::Error(Str(who, " :: could not write '", path, "'"));
        return false;
    }
    return true;
}

}  // namespace

std::string RaceFiles::TrackFilePath(std::string_view sceneName, std::string_view trackName) {
    // The word may stand anywhere in the track name. When it does, the scene name plays no part in
    // the path.
    if (trackName.find(TRAINING_TRACK_WORD) != std::string_view::npos)
        return NimbrelPaths::GetTrainingTrackData(trackName);
    return NimbrelPaths::GetTrackDataPerMapAndTrack(sceneName, trackName);
}

bool RaceFiles::ParseTrack(std::string_view text, TrackData& out, std::string& problem) {
    return Parse(text, out, problem, TrackSizeProblem, TrackValueProblem);
}

bool RaceFiles::ParseHighscores(std::string_view text, HighscoreData& out, std::string& problem) {
    return Parse(text, out, problem);
}

bool RaceFiles::ParseGhosts(std::string_view text, GhostData& out, std::string& problem) {
    return Parse(text, out, problem);
}

RaceFiles::ReadResult RaceFiles::ReadTrack(const std::string& path, TrackData& out) {
    if (path.empty() || !FileSystem::FileExists(path)) return ReadResult::MISSING;
    std::string text;
    // Set beforehand for a read that fails before ParseTrack can name a reason of its own.
    std::string problem = "it cannot be read";
    bool tooLarge = false;
    if (FileSystem::ReadAllTextBounded(path, text, MAX_TRACK_FILE_BYTES, tooLarge) &&
        ParseTrack(text, out, problem))
        return ReadResult::LOADED;
    // Going over the byte limit replaces the general reason, so the log tells an oversized file
    // from an unreadable one.
    if (tooLarge) problem = Str("it holds more than the ", MAX_TRACK_FILE_BYTES, " bytes a track file may");
    Log::Error(Str("TrackGeneratorController :: LoadTrackData :: Track '", path, "' cannot be parsed (",
                   problem, ")."));
    return ReadResult::UNREADABLE;
}

HighscoreData RaceFiles::ReadHighscores(const std::string& path) {
    return ReadUserFile<HighscoreData>("TrackHighscoreController :: LoadHighscoreData", path,
                                       ParseHighscores);
}

GhostData RaceFiles::ReadGhosts(const std::string& path) {
    return ReadUserFile<GhostData>("TrackGhostController :: ReadGhostData", path, ParseGhosts);
}

std::string RaceFiles::HighscoresText(const HighscoreData& data) {
    return ToJson(data, true);
}

std::string RaceFiles::GhostsText(const GhostData& data) {
    return ToJson(data, false);
}

bool RaceFiles::WriteHighscores(const std::string& directory, const std::string& path,
                                const HighscoreData& data) {
    return WriteUserFile("TrackHighscoreController :: SaveHighscoreData", directory, path,
                         HighscoresText(data));
}

bool RaceFiles::WriteGhosts(const std::string& directory, const std::string& path, const GhostData& data) {
    return WriteUserFile("TrackGhostController :: SaveGhostData", directory, path, GhostsText(data));
}

}  // namespace nimbrel
