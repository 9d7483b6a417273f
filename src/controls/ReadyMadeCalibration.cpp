/*
 * Loads a ready-made calibration in stages, each of which can reject it: a bounded read, a parse
 * over factory values, a look for refused members, then IsUsable on the values themselves. The
 * record is built locally and moved to the caller at the very end, so a rejected file leaves the
 * caller's settings untouched. IsUsable reports the first problem it finds, which Read puts in its
 * log line. BackupPath stands apart from this: it builds a path and writes nothing.
 */
#include "controls/ReadyMadeCalibration.h"

#include "controls/InputManager.h"
#include "core/NimbrelPaths.h"
#include "core/settings/SettingsFile.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace {

constexpr size_t MAX_BACKUP_NAME_LENGTH = 80;

bool IsSafeNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_';
}

}  // namespace

static_assert(JoystickSettings::MAX_AXIS_ENTRIES == InputManager::AXIS_BUFFER_LENGTH,
              "a calibration holds at most one range per slot of the axis buffer");

bool ReadyMadeCalibration::Read(const std::string& path, JoystickSettings& out) {
    std::string text;
    bool tooLarge = false;
    if (!FileSystem::ReadAllTextBounded(path, text, JoystickSettings::MAX_FILE_BYTES, tooLarge)) {
        if (tooLarge)
            Log::Error(Str("JoystickManager :: ready-made calibration '", path, "' holds more than ",
                           JoystickSettings::MAX_FILE_BYTES, " bytes; skipped"));
        return false;
    }
    JoystickSettings record;
    record.FillWithEditorValues();
    const SettingsReadResult read = ReadSettingsText(text, record, path);
    if (!read.Parsed) {
        Log::Error(
            Str("JoystickManager :: ready-made calibration '", path, "' is not a calibration; skipped"));
        return false;
    }
    // A member refused anywhere, even deep inside a range entry, would leave a starting value in its place:
    // a calibration nobody made, so the file is not used at all.
    std::string problem;
    if (!read.InvalidFields.empty())
        problem = "unreadable " + read.InvalidFields.front();
    else if (!read.RefusedMembers.empty())
        problem = "unreadable " + read.RefusedMembers.front();
    // A problem found while parsing short-circuits the check, so IsUsable cannot overwrite its
    // message.
    if (!problem.empty() || !IsUsable(record, problem)) {
        Log::Error(Str("JoystickManager :: ready-made calibration '", path, "' is unusable (", problem,
                       "); skipped"));
        return false;
    }
    out = std::move(record);
    return true;
}

bool ReadyMadeCalibration::IsUsable(const JoystickSettings& js, std::string& problem) {
    if (!js.IsCalibrated) {
        problem = "IsCalibrated is false";
        return false;
    }
    const auto indices = js.FunctionChannels();
    for (auto [name, index] : indices)
        if (!JoystickSettings::IsChannelIndex(index)) {
            problem = Str(name, " ", index, " is no controller channel");
            return false;
        }
    const std::pair<const char*, int> inverts[] = {
        {"InvertThrottle", js.InvertThrottle},    {"InvertYaw", js.InvertYaw},
        {"InvertPitch", js.InvertPitch},          {"InvertRoll", js.InvertRoll},
        {"InvertReset", js.InvertReset},          {"InvertArm", js.InvertArm},
        {"InvertFlightMode", js.InvertFlightMode}};
    for (auto [name, invert] : inverts)
        if (invert != 1 && invert != -1) {
            problem = Str(name, " is ", invert, " instead of 1 or -1");
            return false;
        }
    // Just the first four entries of FunctionChannels need a range, so its order matters here: a
    // stick moved past the fourth place would get through without one.
    for (auto [name, index] : {indices[0], indices[1], indices[2], indices[3]}) {
        if (index == -1) continue;
        const ChannelMap* map = nullptr;
        // When Axis holds two ranges for one channel, the first is the one checked.
        for (const ChannelMap& m : js.Axis)
            if (m.ChannelIndex == index) {
                map = &m;
                break;
            }
        if (!map) {
            problem = Str(name, " ", index, " has no range in Axis");
            return false;
        }
        // The rest may equal a limit: a range of -1 to 1 with rest -1 passes, with rest 2 it is
        // refused.
        if (!(map->ValueMinimum <= map->RestingValue && map->RestingValue <= map->ValueMaximum)) {
            problem = Str("the range of channel ", index, " does not hold its rest");
            return false;
        }
    }
    // An empty text from RangeProblem means usable, and the assignment also clears anything the
    // caller left in problem.
    problem = js.RangeProblem();
    return problem.empty();
}

std::string ReadyMadeCalibration::BackupPath(const std::string& settingsFilePath,
                                             const std::string& controllerName) {
    std::string safe;
    // Works byte by byte, so a multi-byte character gives one underscore per byte and the length
    // limit counts bytes. "Pad (v2)" becomes "Pad _v2_"; dots and slashes are replaced as well, so
    // the name can add neither a folder nor an extension.
    for (char c : controllerName) {
        if (safe.size() >= MAX_BACKUP_NAME_LENGTH) break;
        safe.push_back(IsSafeNameCharacter(c) ? c : '_');
    }
    if (safe.empty()) safe = "unnamed controller";
    const std::string folder = FileSystem::GetDirectoryName(settingsFilePath);
    const std::string stem = FileSystem::GetFileNameWithoutExtension(settingsFilePath);
    return FileSystem::Combine(
        folder, Str(stem, " (", safe, ")", NimbrelPaths::JSON_EXTENSION, NimbrelPaths::BACKUP_EXTENSION));
}

}  // namespace nimbrel
