#pragma once
// Reading the drone's part and profile files. A missing or malformed file is a logged error and a false
// result; the caller leaves the drone inert rather than flying on half-read data.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/json/Json.h"

namespace nimbrel {

// `who` is the "Class :: Method" prefix of the log line; `path` empty means the name was refused by the
// paths.
template <JsonRecord T>
bool LoadRecordFile(std::string_view who, std::string_view what, const std::string& path, T& record) {
    if (path.empty()) {
        Log::Error(Str(who, " :: ", what, " file name refused"));
        return false;
    }
    std::string text;
    if (!FileSystem::FileExists(path) || !FileSystem::ReadAllText(path, text)) {
        Log::Error(Str(who, " :: ", what, " file '", path, "' not found"));
        return false;
    }
    ordered_json json;
    if (!ParseJson(text, json) || !FromJsonValue(json, record)) {
        Log::Error(Str(who, " :: ", what, " file '", path, "' is not a valid JSON record"));
        return false;
    }
    return true;
}

}  // namespace nimbrel
