#pragma once
// Reading, upgrading and writing one settings record file.
//
// A file is read member by member through the record's field table into a copy of the factory record, so a
// member of the wrong type (null included), at any depth, is logged and keeps its factory value; inside an
// array element, the value a new element starts with. Text that is not a JSON object, or an object holding
// none of the record's members, is "corrupt": the caller keeps a copy and starts from factory values.
#include <algorithm>
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "core/SerialWorker.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/json/Json.h"

namespace nimbrel {

// A record that refuses some values it can hold lists the fields holding them (a zero resolution scale, an
// unknown language); the upgrade step gives those fields their factory values.
template <class T>
concept RefusesValues = requires(const T& record) {
    { record.RefusedFields() } -> std::same_as<std::vector<std::string>>;
};

struct SettingsReadResult {
    bool Parsed = false;
    // The file's members as parsed; the upgrade step decides from them what is missing and what changed.
    ordered_json Members;
    // Top-level members present but unreadable; the upgrade step fills them.
    std::vector<std::string> InvalidFields;
    // Members deeper down that were refused while the member holding them was read ("Axis[1].ValueMinimum"):
    // each keeps the value a new element starts with, and the upgrade step rewrites the file.
    std::vector<std::string> RefusedMembers;
};

template <JsonRecord T>
SettingsReadResult ReadSettingsText(std::string_view text, T& record, std::string_view source) {
    SettingsReadResult result;
    ordered_json json;
    if (!ParseJson(text, json)) return result;
    if (!json.is_object()) {
        Log::Error(Str("SettingsManager :: ReadSettings :: ", source, " holds ", json.type_name(),
                       " instead of an object"));
        return result;
    }
    const auto& entries = T::Fields().Entries();
    if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return json.contains(e.Name); })) {
        Log::Error(
            Str("SettingsManager :: ReadSettings :: ", source, " holds none of the members of its settings"));
        return result;
    }
    result.Parsed = true;
    for (const auto& entry : entries) {
        auto found = json.find(entry.Name);
        if (found == json.end()) continue;
        JsonPath path{nullptr, entry.Name, -1, &result.RefusedMembers};
        std::string problem;
        if (!entry.Read(*found, record, path, problem)) {
            Log::Warning(Str("SettingsManager :: ReadSettings :: ", source, ": ", problem,
                             "; the factory value is used"));
            result.InvalidFields.push_back(entry.Name);
        }
    }
    result.Members = std::move(json);
    return result;
}

// The upgrade step. Every field the parsed file lacks, could not read or holds a refused value of takes the
// factory record's value. True when the file no longer holds what the record writes (a field was filled or
// repaired, a member somewhere inside was refused, a number was written in another form): the caller
// rewrites it once, and the next start finds nothing to repair.
template <JsonRecord T>
bool CheckForNewSettings(T& loadedSettingObject, const T& stockSettingObject, const SettingsReadResult& read,
                         std::string_view source) {
    const auto& invalid = read.InvalidFields;
    for (const auto& entry : T::Fields().Entries()) {
        if (!read.Members.contains(entry.Name)) {
            Log::Info(Str("SettingsManager :: ReadSettings :: ", source, " has no '", entry.Name,
                          "'; the factory value is used"));
            entry.Copy(loadedSettingObject, stockSettingObject);
        } else if (std::find(invalid.begin(), invalid.end(), entry.Name) != invalid.end()) {
            entry.Copy(loadedSettingObject, stockSettingObject);
        }
    }
    if constexpr (RefusesValues<T>) {
        for (const std::string& name : loadedSettingObject.RefusedFields()) {
            const auto* entry = T::Fields().Find(name);
            if (!entry) continue;
            JsonPath path{nullptr, entry->Name};
            Log::Warning(Str("SettingsManager :: ReadSettings :: ", source, ": '", name, "' holds ",
                             DumpJson(entry->Write(loadedSettingObject, path), false),
                             ", which is refused; the factory value is used"));
            entry->Copy(loadedSettingObject, stockSettingObject);
        }
    }
    bool changed = false;
    for (const auto& entry : T::Fields().Entries()) {
        auto found = read.Members.find(entry.Name);
        JsonPath path{nullptr, entry.Name};
        if (found == read.Members.end() || *found != entry.Write(loadedSettingObject, path)) changed = true;
    }
    return changed;
}

// A file that already holds exactly this text is left as it is: every apply saves four files, and the flushed
// replace of an unchanged file would only cost the frame its time.
inline bool WriteSettingsText(const std::string& path, const std::string& text) {
    std::string current;
    if (!text.empty() && FileSystem::FileExists(path) && FileSystem::ReadAllText(path, current) &&
        current == text) {
        return true;
    }
    if (text.empty() || !FileSystem::WriteAllText(path, text)) {
        Log::Error(Str("SettingsManager :: WriteSettings :: could not write '", path, "'"));
        return false;
    }
    return true;
}

template <JsonRecord T>
bool WriteSettingsFile(const std::string& path, const T& record) {
    return WriteSettingsText(path, ToJson(record, true));
}

// The same write on the user-file queue: the record's text is taken now, the file written off the frame loop
// after every write queued before it.
template <JsonRecord T>
void QueueSettingsFile(SerialWorker& files, const std::string& path, const T& record) {
    files.Enqueue([path, text = ToJson(record, true)] { WriteSettingsText(path, text); });
}

}  // namespace nimbrel
