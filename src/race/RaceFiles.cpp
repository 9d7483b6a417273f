#include "race/RaceFiles.h"

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {

// Strict: a member of the wrong type anywhere refuses the whole file, and only a wholly read record replaces
// `out`.
template <JsonRecord T>
bool Parse(std::string_view text, T& out, std::string& problem) {
    ordered_json json;
    if (!ParseJson(text, json)) {
        problem = "not JSON";
        return false;
    }
    T read;
    if (!FromJsonValueStrict(json, read, problem)) return false;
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
    if (problem.empty()) problem = "it cannot be read";
    const std::string aside = Str(path, RaceFiles::CORRUPT_FILE_ENDING);
    const bool kept = FileSystem::MoveFile(path, aside);
    Log::Error(Str(who, " :: '", path, "' cannot be read (", problem, "); ",
                   kept ? Str("kept as '", aside, "', ") : std::string(), "starting from an empty list"));
    return T{};
}

bool WriteUserFile(std::string_view who, const std::string& directory, const std::string& path,
                   const std::string& text) {
    if (path.empty() || text.empty()) {
        Log::Error(Str(who, " :: nothing to write to '", path, "'"));
        return false;
    }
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
    if (trackName.find(TRAINING_TRACK_WORD) != std::string_view::npos)
        return NimbrelPaths::GetTrainingTrackData(trackName);
    return NimbrelPaths::GetTrackDataPerMapAndTrack(sceneName, trackName);
}

bool RaceFiles::ParseTrack(std::string_view text, TrackData& out, std::string& problem) {
    return Parse(text, out, problem);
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
    std::string problem = "it cannot be read";
    if (FileSystem::ReadAllText(path, text) && ParseTrack(text, out, problem)) return ReadResult::LOADED;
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
