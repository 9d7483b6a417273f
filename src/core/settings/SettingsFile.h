#pragma once
// Reading, upgrading and writing one settings record file.
//
// A file is read member by member through the record's field table. A member of the wrong type (null
// included) is logged and treated like a missing one, so the upgrade step gives it the factory value. Text
// that is not a JSON object at all is "corrupt": the caller keeps a copy and starts from factory values.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/json/Json.h"

namespace nimbrel {

struct SettingsReadResult {
    bool Parsed = false;
    // Members present but unreadable; the upgrade step fills them.
    std::vector<std::string> InvalidFields;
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
    result.Parsed = true;
    for (const auto& entry : T::Fields().Entries()) {
        auto found = json.find(entry.Name);
        if (found == json.end()) continue;
        JsonPath path{nullptr, entry.Name};
        std::string problem;
        if (!entry.Read(*found, record, path, problem)) {
            Log::Warning(Str("SettingsManager :: ReadSettings :: ", source, ": ", problem,
                             "; the factory value is used"));
            result.InvalidFields.push_back(entry.Name);
        }
    }
    return result;
}

// Fills every stored field whose name does not occur in the raw text, or whose member could not be read, from
// the factory record. True when a field was filled: the caller rewrites the file. Only top-level names are
// tested, with a plain substring search, so a name found anywhere in the text counts as present.
template <JsonRecord T>
bool CheckForNewSettings(T& loadedSettingObject, const T& stockSettingObject,
                         std::string_view readSettingJson,
                         const std::vector<std::string>& invalidFields = {}) {
    bool filled = false;
    for (const auto& entry : T::Fields().Entries()) {
        bool invalid =
            std::find(invalidFields.begin(), invalidFields.end(), entry.Name) != invalidFields.end();
        if (!invalid && readSettingJson.find(entry.Name) != std::string_view::npos) continue;
        entry.Copy(loadedSettingObject, stockSettingObject);
        filled = true;
    }
    return filled;
}

// A file that already holds exactly this text is left as it is: every apply saves four files, and the flushed
// replace of an unchanged file would only cost the frame its time.
template <JsonRecord T>
bool WriteSettingsFile(const std::string& path, const T& record) {
    std::string text = ToJson(record, true);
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

}  // namespace nimbrel
