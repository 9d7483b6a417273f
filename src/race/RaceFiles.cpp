#include "race/RaceFiles.h"

#include <cmath>

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {

// Each check answers with the first problem it finds, as "where: what", or an empty text.
using Problem = std::string;

Problem Expected(std::string_view where, std::string_view what, const ordered_json& found) {
    return Str(where, ": expected ", what, ", found ", found.type_name());
}

bool IsFloat(const ordered_json& json) {
    float value = 0;
    return json.is_number() && JsonReadValue(json, value);
}

// Runs `check` on the member `key` when the object has it; a missing member is fine.
template <class Check>
Problem Member(const ordered_json& object, std::string_view where, const char* key, Check check) {
    auto found = object.find(key);
    if (found == object.end()) return {};
    return check(*found, Str(where, where.empty() ? "" : ".", key));
}

Problem CheckFloat(const ordered_json& json, const std::string& where) {
    return IsFloat(json) ? Problem{} : Expected(where, "a number in float range", json);
}

Problem CheckInt32(const ordered_json& json, const std::string& where) {
    int32_t value = 0;
    return (json.is_number_integer() || json.is_number_unsigned()) && JsonReadValue(json, value)
               ? Problem{}
               : Expected(where, "a whole number", json);
}

Problem CheckWholeNumber(const ordered_json& json, const std::string& where) {
    return json.is_number_integer() || json.is_number_unsigned() ? Problem{}
                                                                 : Expected(where, "a whole number", json);
}

Problem CheckBool(const ordered_json& json, const std::string& where) {
    return json.is_boolean() ? Problem{} : Expected(where, "true or false", json);
}

Problem CheckString(const ordered_json& json, const std::string& where) {
    return json.is_string() ? Problem{} : Expected(where, "a text", json);
}

Problem CheckMembers(const ordered_json& json, const std::string& where,
                     std::initializer_list<const char*> keys) {
    if (!json.is_object()) return Expected(where, "an object", json);
    for (const char* key : keys) {
        if (Problem p = Member(json, where, key, CheckFloat); !p.empty()) return p;
    }
    return {};
}

Problem CheckVector3(const ordered_json& json, const std::string& where) {
    return CheckMembers(json, where, {"X", "Y", "Z"});
}

Problem CheckQuaternion(const ordered_json& json, const std::string& where) {
    return CheckMembers(json, where, {"X", "Y", "Z", "W"});
}

template <class Check>
Problem CheckArray(const ordered_json& json, const std::string& where, Check check) {
    if (!json.is_array()) return Expected(where, "an array", json);
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (Problem p = check(json[i], Str(where, "[", i, "]")); !p.empty()) return p;
    }
    return {};
}

// An array of at most `limit` entries, checked only when it is within the limit.
template <class Check>
Problem CheckBoundedArray(const ordered_json& json, const std::string& where, std::size_t limit,
                          Check check) {
    if (json.is_array() && json.size() > limit)
        return Str(where, ": ", json.size(), " entries, more than the ", limit, " a track may hold");
    return CheckArray(json, where, check);
}

Problem CheckAnchor(const ordered_json& json, const std::string& where) {
    if (Problem p = CheckVector3(json, where); !p.empty()) return p;
    for (const char* key : {"X", "Y", "Z"}) {
        auto found = json.find(key);
        float value = 0;
        if (found == json.end() || !JsonReadValue(*found, value)) continue;
        if (!(std::fabs(value) <= RaceFiles::MAX_ANCHOR_COORDINATE))
            return Str(where, ".", key, ": ", value, " lies beyond ", RaceFiles::MAX_ANCHOR_COORDINATE,
                       " m of the map's origin");
    }
    return {};
}

Problem CheckGate(const ordered_json& json, const std::string& where) {
    if (!json.is_object()) return Expected(where, "an object", json);
    Problem p = Member(json, where, "PrefabName", CheckString);
    if (p.empty()) p = Member(json, where, "LocalPosition", CheckVector3);
    if (p.empty()) p = Member(json, where, "LocalScale", CheckVector3);
    if (p.empty()) p = Member(json, where, "LocalRotation", CheckQuaternion);
    return p;
}

Problem CheckGateList(const ordered_json& json, const std::string& where) {
    return CheckBoundedArray(json, where, RaceFiles::MAX_TRACK_GATES, CheckGate);
}

Problem CheckAnchorList(const ordered_json& json, const std::string& where) {
    return CheckBoundedArray(json, where, RaceFiles::MAX_LINE_ANCHORS, CheckAnchor);
}

Problem CheckFloatList(const ordered_json& json, const std::string& where) {
    return CheckArray(json, where, CheckFloat);
}

Problem CheckTrack(const ordered_json& json) {
    if (!json.is_object()) return Expected("the file", "an object", json);
    Problem p = Member(json, "", "DronePosition", CheckVector3);
    if (p.empty()) p = Member(json, "", "DroneRotation", CheckQuaternion);
    if (p.empty()) p = Member(json, "", "VisualGateData", CheckGateList);
    if (p.empty()) p = Member(json, "", "TimerGateData", CheckGateList);
    if (p.empty()) p = Member(json, "", "EntranceSameAsExit", CheckBool);
    if (p.empty()) p = Member(json, "", "Length", CheckFloat);
    if (p.empty()) p = Member(json, "", "LapCount", CheckInt32);
    if (p.empty()) p = Member(json, "", "TrackType", CheckWholeNumber);
    if (p.empty()) p = Member(json, "", "BezierLapPoints", CheckAnchorList);
    return p;
}

Problem CheckHighscores(const ordered_json& json) {
    if (!json.is_object()) return Expected("the file", "an object", json);
    return Member(json, "", "TrackTimes", CheckFloatList);
}

Problem CheckSample(const ordered_json& json, const std::string& where) {
    if (!json.is_object()) return Expected(where, "an object", json);
    Problem p = Member(json, where, "TimeFrame", CheckFloat);
    if (p.empty()) p = Member(json, where, "DronePosition", CheckVector3);
    if (p.empty()) p = Member(json, where, "DroneRotation", CheckQuaternion);
    return p;
}

Problem CheckDate(const ordered_json& json, const std::string& where) {
    DateTimeOffset date;
    return JsonTraits<DateTimeOffset>::Read(json, date) ? Problem{}
                                                        : Expected(where, "an ISO 8601 date and time", json);
}

Problem CheckLap(const ordered_json& json, const std::string& where) {
    if (!json.is_object()) return Expected(where, "an object", json);
    Problem p = Member(json, where, "LapTime", CheckFloat);
    if (p.empty()) p = Member(json, where, "DateOfCreation", CheckDate);
    if (p.empty())
        p = Member(json, where, "Data", [](const ordered_json& samples, const std::string& at) {
            return CheckArray(samples, at, CheckSample);
        });
    return p;
}

Problem CheckGhosts(const ordered_json& json) {
    if (!json.is_object()) return Expected("the file", "an object", json);
    return Member(json, "", "Data", [](const ordered_json& laps, const std::string& at) {
        return CheckArray(laps, at, CheckLap);
    });
}

template <JsonRecord T, class Check>
bool Parse(std::string_view text, T& out, std::string& problem, Check check) {
    ordered_json json;
    if (!ParseJson(text, json)) {
        problem = "not JSON";
        return false;
    }
    problem = check(json);
    if (!problem.empty()) return false;
    T read;
    if (!FromJsonValue(json, read)) {
        problem = "not a record";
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
    return Parse(text, out, problem, CheckTrack);
}

bool RaceFiles::ParseHighscores(std::string_view text, HighscoreData& out, std::string& problem) {
    return Parse(text, out, problem, CheckHighscores);
}

bool RaceFiles::ParseGhosts(std::string_view text, GhostData& out, std::string& problem) {
    return Parse(text, out, problem, CheckGhosts);
}

RaceFiles::ReadResult RaceFiles::ReadTrack(const std::string& path, TrackData& out) {
    if (path.empty() || !FileSystem::FileExists(path)) return ReadResult::MISSING;
    std::string text;
    std::string problem = "it cannot be read";
    bool tooLarge = false;
    if (FileSystem::ReadAllTextBounded(path, text, MAX_TRACK_FILE_BYTES, tooLarge) &&
        ParseTrack(text, out, problem))
        return ReadResult::LOADED;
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
