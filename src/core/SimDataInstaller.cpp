/*
 * Unpacks a package beside the live data folder, copies the user's files into the unpacked tree
 * and then exchanges the folders with two renames. Up to the first rename the live folder is only
 * read, so an earlier failure leaves it as it was. Which folders exist on disk is the only record
 * of how far a swap got. The recovery step acts on that alone and has to run before the next
 * installation, which clears the old folder.
 */
#include "core/SimDataInstaller.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "core/NimbrelPaths.h"
#include "engine/core/Log.h"
#include "engine/io/AppPaths.h"
#include "engine/io/FileSystem.h"

namespace nimbrel {
namespace fs = std::filesystem;
namespace {

using Paths = NimbrelPaths;
constexpr const char* STAGING_SUFFIX = ".staging";
constexpr const char* OLD_SUFFIX = ".old";
constexpr const char* PART_SUFFIX = ".part";

// The user's settings files, by name without ".json".
constexpr std::array<std::string_view, 5> USER_SETTINGS_STEMS = {
    Paths::GENERAL_SETTINGS_FILE_NAME, Paths::DRONE_SETTINGS_FILE_NAME, Paths::VIDEO_SETTINGS_FILE_NAME,
    Paths::RATE_SETTINGS_FILE_NAME, Paths::JOYSTICK_SETTINGS_FILE_NAME};

// A settings file, or a copy the system keeps beside one: "<name>.json.corrupt" for what verification could
// not read, "<name> (<controller>).json.backup" for a discarded calibration.
bool IsUserSettingsFileName(std::string_view name) {
    const std::string json(Paths::JSON_EXTENSION);
    const std::string backup = Str(")", Paths::JSON_EXTENSION, Paths::BACKUP_EXTENSION);
    for (std::string_view stem : USER_SETTINGS_STEMS) {
        if (!name.starts_with(stem)) continue;
        const std::string_view rest = name.substr(stem.size());
        if (rest == json || rest == Str(json, Paths::CORRUPT_COPY_EXTENSION)) return true;
        // The 2 is the length of " (", and the strict comparison asks for at least one character
        // between the brackets: " (X).json.backup" has 16 characters against 2 + 13 and matches,
        // while " ().json.backup" has 15 and does not.
        if (rest.size() > 2 + backup.size() && rest.starts_with(" (") && rest.ends_with(backup)) return true;
    }
    return false;
}

// Whole trees that belong to the user, relative to the data root. IsUserFile and
// CarryOverUserFiles both read this list, so they agree on what is kept.
const std::array<std::string, 2>& UserFolders() {
    static const std::array<std::string, 2> folders = {
        Str(Paths::TRACK_DATA_FOLDER_NAME, Paths::SLASH, Paths::TRACK_DATA_HIGHSCORES_FOLDER_NAME),
        Str(Paths::TRACK_DATA_FOLDER_NAME, Paths::SLASH, Paths::TRACK_DATA_GHOSTS_FOLDER_NAME)};
    return folders;
}

void RemoveAll(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) Log::Warning(Str("SimDataInstaller :: could not remove '", path, "': ", ec.message()));
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Copies one user file over whatever the package put at its path.
bool CopyUserFile(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(to, ec))) fs::remove_all(to, ec);
    fs::create_directories(to.parent_path(), ec);
    if (!ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = Str("could not keep the user's file '", from.string(), "': ", ec.message());
        return false;
    }
    return true;
}

// Copies rather than moves, so the live folder stays whole if a later step fails. Settings are
// matched by name in the top level of their folder, while the user folders are walked with their
// subfolders. A missing folder is skipped.
bool CarryOverUserFiles(const fs::path& liveRoot, const fs::path& stagedRoot, std::string& error) {
    std::error_code ec;
    const fs::path settings = liveRoot / Paths::SETTINGS_FOLDER_NAME;
    if (fs::is_directory(fs::symlink_status(settings, ec))) {
        for (auto it = fs::directory_iterator(settings, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            const std::string relative =
                Str(Paths::SETTINGS_FOLDER_NAME, Paths::SLASH, it->path().filename().string());
            if (fs::is_regular_file(it->symlink_status()) && SimDataInstaller::IsUserFile(relative) &&
                !CopyUserFile(it->path(), stagedRoot / relative, error))
                return false;
        }
        // A failed step makes the iterator equal to the end, so the error code alone tells a
        // broken listing from a finished one.
        if (ec) {
            error = Str("could not keep the user's folder '", settings.string(), "': ", ec.message());
            return false;
        }
    }
    for (const std::string& folder : UserFolders()) {
        fs::path from = liveRoot / folder;
        if (!fs::is_directory(fs::symlink_status(from, ec))) continue;
        fs::create_directories(stagedRoot / folder, ec);
        for (auto it = fs::recursive_directory_iterator(from, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::path to = stagedRoot / folder / fs::relative(it->path(), from);
            // Read without following links, so a symbolic link is neither a directory nor a
            // regular file below and is not carried over.
            fs::file_status status = it->symlink_status();
            if (fs::is_directory(status))
                fs::create_directories(to, ec);
            else if (fs::is_regular_file(status) && !CopyUserFile(it->path(), to, error))
                return false;
        }
        if (ec) {
            error = Str("could not keep the user's folder '", from.string(), "': ", ec.message());
            return false;
        }
    }
    return true;
}

}  // namespace

SimDataInstaller::Locations SimDataInstaller::Locations::Current() {
    Locations locations;
    locations.Root = Paths::Root();
    // Staging and Old are siblings of the root, which suits the renames in Install: a rename
    // cannot cross file systems.
    locations.Staging = locations.Root + STAGING_SUFFIX;
    locations.Old = locations.Root + OLD_SUFFIX;
    locations.Zip = Paths::GetSimDataZipFilePath();
    locations.VersionFile = Paths::GetSimDataVersionFilePath();
    return locations;
}

bool SimDataInstaller::IsUserFile(const std::string& relativePath) {
    const std::string settings = Str(Paths::SETTINGS_FOLDER_NAME, Paths::SLASH);
    if (relativePath.starts_with(settings) &&
        IsUserSettingsFileName(std::string_view(relativePath).substr(settings.size())))
        return true;
    // The path must be at least two characters longer than the folder: for a folder of 20
    // characters, 22 or more, which covers the slash and one further character. The folder itself,
    // "folder/" and a sibling such as "folderX/a" are therefore not user files.
    for (const std::string& folder : UserFolders())
        if (relativePath.size() > folder.size() + 1 && relativePath.compare(0, folder.size(), folder) == 0 &&
            relativePath[folder.size()] == '/')
            return true;
    return false;
}

// Decides by which folders exist. Old without Root means that the stop came between Install's two
// renames, so the previous data is moved back. Old beside Root means that the swap had finished
// and only the clean-up was missed.
void SimDataInstaller::RecoverInterruptedUpdate(const Locations& locations) {
    if (Exists(locations.Old)) {
        if (!Exists(locations.Root)) {
            std::error_code ec;
            fs::rename(locations.Old, locations.Root, ec);
            if (ec)
                Log::Error(
                    Str("SimDataInstaller :: could not restore '", locations.Old, "': ", ec.message()));
            else
                Log::Warning(Str("SimDataInstaller :: an interrupted update was undone; '", locations.Root,
                                 "' holds the previous data again"));
        } else {
            RemoveAll(locations.Old);
        }
    }
    if (Exists(locations.Staging)) RemoveAll(locations.Staging);
    if (Exists(locations.Zip + PART_SUFFIX)) RemoveAll(locations.Zip + PART_SUFFIX);
}

bool SimDataInstaller::Install(const Locations& locations, int version, const ZipLimits& limits,
                               std::string& error) {
    const fs::path stagedRoot = fs::path(locations.Staging) / Paths::SIM_DATA_FOLDER_NAME;
    // Leaves Root and Old alone. The archive goes too, so another attempt needs a fresh download.
    auto fail = [&] {
        RemoveAll(locations.Staging);
        RemoveAll(locations.Zip);
        return false;
    };
    RemoveAll(locations.Staging);
    if (!ZipExtractor::Extract(locations.Zip, std::string(Paths::SIM_DATA_FOLDER_NAME), locations.Staging,
                               limits, error))
        return fail();
    std::error_code ec;
    if (!fs::is_directory(stagedRoot, ec)) {
        error = "the archive holds no data folder";
        return fail();
    }
    // Remembered because Root moves below. A first installation has no root and skips the
    // carry-over, the first rename and the undo.
    const bool hadRoot = Exists(locations.Root);
    if (hadRoot && !CarryOverUserFiles(locations.Root, stagedRoot, error)) return fail();

    // A directory cannot be renamed onto a filled one, so a leftover must go first; Root is still
    // complete at this point.
    RemoveAll(locations.Old);
    if (hadRoot) {
        fs::rename(locations.Root, locations.Old, ec);
        if (ec) {
            error = Str("could not move '", locations.Root, "' aside: ", ec.message());
            return fail();
        }
    }
    fs::rename(stagedRoot, locations.Root, ec);
    if (ec) {
        error = Str("could not move the new data into place: ", ec.message());
        std::error_code undo;
        // If this undo fails as well, Old remains, since the failure clean-up does not touch it,
        // and RecoverInterruptedUpdate tries the same rename at the next start.
        if (hadRoot) fs::rename(locations.Old, locations.Root, undo);
        return fail();
    }
    RemoveAll(locations.Old);
    RemoveAll(locations.Staging);
    RemoveAll(locations.Zip);
    // The data is in place either way; without the version file the next start only downloads it again.
    if (!FileSystem::WriteAllText(locations.VersionFile, std::to_string(version)))
        Log::Error(Str("SimDataInstaller :: Install :: could not record version ", version, " in '",
                       locations.VersionFile, "'"));
    return true;
}

}  // namespace nimbrel
