#include "drone/profiles/PIDSettings.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace nimbrel {
namespace {

using Json = nlohmann::ordered_json;

// Whole-number text of a gain, halves rounded away from zero.
std::string FormatWhole(float value) {
    double rounded = std::round(static_cast<double>(value));
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f", rounded);
    return text;
}

bool ReadFloat(const Json& json, const char* name, float& out, const std::string& where) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    if (!it->is_number()) {
        Log::Error(Str("PIDSettings :: FromJson :: ", where, ".", name, " is not a number"));
        return false;
    }
    out = it->get<float>();
    return true;
}

template <class Record>
bool ReadRecord(const Json& json, const char* name, Record& out, const std::string& where) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    return out.FromJson(*it, where.empty() ? std::string(name) : where + "." + name);
}

}  // namespace

std::string PIDSettings::ToString() const { return FormatWhole(P) + " - " + FormatWhole(I) + " - " + FormatWhole(D); }

Json PIDSettings::ToJson() const {
    Json json;
    json["P"] = P;
    json["I"] = I;
    json["D"] = D;
    json["minMax"] = Json{{"x", minMax.x}, {"y", minMax.y}};
    return json;
}

bool PIDSettings::FromJson(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Log::Error(Str("PIDSettings :: FromJson :: ", where, " is not an object"));
        return false;
    }
    PIDSettings read = *this;
    bool ok = ReadFloat(json, "P", read.P, where) && ReadFloat(json, "I", read.I, where) &&
              ReadFloat(json, "D", read.D, where);
    if (ok) {
        auto limits = json.find("minMax");
        if (limits != json.end()) {
            if (!limits->is_object()) {
                Log::Error(Str("PIDSettings :: FromJson :: ", where, ".minMax is not an object"));
                return false;
            }
            ok = ReadFloat(*limits, "x", read.minMax.x, where + ".minMax") &&
                 ReadFloat(*limits, "y", read.minMax.y, where + ".minMax");
        }
    }
    if (!ok) return false;
    P = read.P;
    I = read.I;
    D = read.D;
    minMax = read.minMax;
    return true;
}

Json PIDSettingsForMode::ToJson() const {
    Json json;
    json["Pitch"] = Pitch.ToJson();
    json["Roll"] = Roll.ToJson();
    json["Yaw"] = Yaw.ToJson();
    return json;
}

bool PIDSettingsForMode::FromJson(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Log::Error(Str("PIDSettings :: FromJson :: ", where, " is not an object"));
        return false;
    }
    PIDSettingsForMode read = *this;
    if (!ReadRecord(json, "Pitch", read.Pitch, where) || !ReadRecord(json, "Roll", read.Roll, where) ||
        !ReadRecord(json, "Yaw", read.Yaw, where))
        return false;
    *this = read;
    return true;
}

Json PIDSettingsJSON::ToJson() const {
    Json json;
    json["Acro"] = Acro.ToJson();
    json["Angle"] = Angle.ToJson();
    json["Horizon"] = Horizon.ToJson();
    return json;
}

bool PIDSettingsJSON::FromJson(const Json& json) {
    if (!json.is_object()) {
        Log::Error("PIDSettings :: FromJson :: a PID profile must be an object");
        return false;
    }
    PIDSettingsJSON read = *this;
    if (!ReadRecord(json, "Acro", read.Acro, "") || !ReadRecord(json, "Angle", read.Angle, "") ||
        !ReadRecord(json, "Horizon", read.Horizon, ""))
        return false;
    *this = read;
    return true;
}

bool PIDSettingsJSON::ReadFile(const std::string& path, PIDSettingsJSON& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(Str("PIDSettingsJSON :: ReadFile :: cannot open '", path, "'"));
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        Log::Error(Str("PIDSettingsJSON :: ReadFile :: '", path, "' is not valid JSON"));
        return false;
    }
    PIDSettingsJSON read;
    if (!read.FromJson(json)) {
        Log::Error(Str("PIDSettingsJSON :: ReadFile :: '", path, "' is not a PID profile"));
        return false;
    }
    out = read;
    return true;
}

void PIDSettingsProfile::CopyFromOriginal(const PIDSettingsJSON& data) {
    Acro = data.Acro;
    Angle = data.Angle;
    Horizon = data.Horizon;
}

}  // namespace nimbrel
