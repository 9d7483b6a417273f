/*
 * Moves PID gains between JSON text and the profile a drone flies with. ReadFile parses a file
 * into the JSON form and CopyFromOriginal takes over its three modes; ExportToJson goes the other
 * way and writes a new file. The field tables nest, from profile to mode to axis, and tie each
 * member to its key.
 */
#include "drone/profiles/PIDSettings.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {

std::string PIDSettings::ToString() const {
    return FormatNumber(P, "F0") + " - " + FormatNumber(I, "F0") + " - " + FormatNumber(D, "F0");
}

const JsonFieldTable<PIDSettings>& PIDSettings::Fields() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The strings are the file's keys: rename one and existing files fall back to the
    // default for that member.
    static const auto fields =
        JsonFields<PIDSettings>(JsonField("P", &PIDSettings::P), JsonField("I", &PIDSettings::I),
                                JsonField("D", &PIDSettings::D), JsonField("minMax", &PIDSettings::minMax));
    return fields;
}

const JsonFieldTable<PIDSettingsForMode>& PIDSettingsForMode::Fields() {
    using M = PIDSettingsForMode;
    static const auto fields =
        JsonFields<M>(JsonField("Pitch", &M::Pitch), JsonField("Roll", &M::Roll), JsonField("Yaw", &M::Yaw));
    return fields;
}

const JsonFieldTable<PIDSettingsJSON>& PIDSettingsJSON::Fields() {
    using J = PIDSettingsJSON;
    static const auto fields = JsonFields<J>(JsonField("Acro", &J::Acro), JsonField("Angle", &J::Angle),
                                             JsonField("Horizon", &J::Horizon));
    return fields;
}

bool PIDSettingsJSON::ReadFile(const std::string& path, PIDSettingsJSON& out) {
    std::string text;
    if (!FileSystem::ReadAllText(path, text)) {
        Log::Error(Str("PIDSettingsJSON :: ReadFile :: cannot read '", path, "'"));
        return false;
    }
    // Parsed into a local first, so that text which fails partway cannot leave the caller with a
    // mix of old and new gains.
    PIDSettingsJSON read;
    if (!FromJson(text, read)) {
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

std::string PIDSettingsProfile::ExportToJson(const std::string& authoringRoot) const {
    PIDSettingsJSON file;
    file.Acro = Acro;
    file.Angle = Angle;
    file.Horizon = Horizon;
    // The time is one second fine, so a second export within the same second meets the first file
    // and returns an empty path.
    const std::string name =
        Str(DEFAULT_PID_NAME, FormatDateTime(DateTime::Now(), DATE_TO_STRING_OVERLOAD), ".json");
    const std::string path = FileSystem::Combine(FileSystem::Combine(authoringRoot, "PIDs"), name);
    if (!FileSystem::WriteNewFile(path, ToJson(file, true))) {
        Log::Error(Str("PIDSettingsProfile :: ExportToJson :: nothing written to '", path, "'"));
        return {};
    }
    Log::Info(Str("PIDSettingsProfile :: ExportToJson :: wrote '", path, "'"));
    return path;
}

}  // namespace nimbrel
