/*
 * Builds a zip from a folder tree and writes a version number as text, each through a temporary
 * file that RenameOver moves into place. Pack collects and sorts the entries before it adds them
 * one by one under a single top folder, and failures it detects come back as false with a message
 * in error. FIXED_ENTRY_TIME is shared: it stamps every entry and is also the zero point of
 * VersionOf, so changing it alters both the archive bytes and the version numbers.
 */
#include "datapack/DataPacker.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace nimbrel::tools {
namespace fs = std::filesystem;
namespace {

constexpr const char* TOP_FOLDER = "SimData";
constexpr time_t FIXED_ENTRY_TIME = 1704067200;  // 2024-01-01 00:00 UTC
constexpr zip_uint32_t FILE_MODE = S_IFREG | 0644;
constexpr zip_uint32_t FOLDER_MODE = S_IFDIR | 0755;

// The message is built before the remove, because the remove reuses ec and would overwrite the
// reason the rename failed.
bool RenameOver(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "could not rename '" + from.string() + "': " + ec.message();
        fs::remove(from, ec);
        return false;
    }
    return true;
}

}  // namespace

bool DataPacker::Pack(const std::string& simDataFolder, const std::string& zipPath, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(simDataFolder, ec)) {
        error = "'" + simDataFolder + "' is not a folder";
        return false;
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(simDataFolder, ec)) {
        if (entry.is_directory() || entry.is_regular_file()) entries.push_back(entry.path());
    }
    if (ec) {
        error = "could not list '" + simDataFolder + "': " + ec.message();
        return false;
    }
    // Directory iteration has no defined order, so sorting is what makes the archive repeatable.
    // It also puts a folder ahead of its contents.
    std::sort(entries.begin(), entries.end());

    fs::create_directories(fs::path(zipPath).parent_path(), ec);
    const std::string temporary = zipPath + ".tmp";
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error = "could not create '" + temporary + "'";
        return false;
    }
    // The error text has to be read before zip_discard, which frees the archive that holds it.
    auto fail = [&](const std::string& why) {
        error = why + ": " + zip_strerror(archive);
        zip_discard(archive);
        fs::remove(temporary, ec);
        return false;
    };
    zip_int64_t top = zip_dir_add(archive, TOP_FOLDER, ZIP_FL_ENC_UTF_8);
    if (top < 0) return fail("could not add the top folder");
    // The Unix mode sits in the upper 16 bits of the external attributes: 0100644 octal is 0x81A4,
    // stored as 0x81A40000.
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(top), 0, ZIP_OPSYS_UNIX,
                                     FOLDER_MODE << 16);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(top), FIXED_ENTRY_TIME, 0);
    for (const fs::path& path : entries) {
        std::string name = std::string(TOP_FOLDER) + "/" + fs::relative(path, simDataFolder).generic_string();
        bool folder = fs::is_directory(path);
        zip_int64_t index;
        if (folder) {
            index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The source only refers to the file; libzip reads the contents during zip_close, so
            // the files must stay in place until then.
            zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
            if (!source) return fail("could not read '" + path.string() + "'");
            index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // A successful zip_file_add hands the source to the archive; after a failure it still
            // belongs to the caller.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) return fail("could not add '" + name + "'");
        auto i = static_cast<zip_uint64_t>(index);
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                         (folder ? FOLDER_MODE : FILE_MODE) << 16);
        zip_file_set_mtime(archive, i, FIXED_ENTRY_TIME, 0);
    }
    // A failed zip_close leaves the archive open, so fail can still read its error and discard it.
    if (zip_close(archive) != 0) return fail("could not write '" + temporary + "'");
    return RenameOver(temporary, zipPath, error);
}

int DataPacker::VersionOf(const std::string& simDataFolder) {
    std::error_code ec;
    fs::file_time_type newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(simDataFolder, ec))
        newest = std::max(newest, entry.last_write_time(ec));
    // The iterator does not visit the root folder itself, so its own time is added here.
    newest = std::max(newest, fs::last_write_time(simDataFolder, ec));
    auto since = std::chrono::file_clock::to_sys(newest) -
                 std::chrono::sys_seconds(std::chrono::seconds(FIXED_ENTRY_TIME));
    auto minutes = std::chrono::duration_cast<std::chrono::minutes>(since).count();
    // Whole minutes, rounded down: a newest time of 2024-01-02 00:00:30 UTC gives 1440. Times
    // before 2024 give 1, and the upper limit fits a 32-bit int.
    return static_cast<int>(std::clamp<long long>(minutes, 1, 2000000000));
}

bool DataPacker::WriteVersion(const std::string& path, int version, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << version;
        // Flushing here brings a write error to light before the rename; the stream's destructor
        // would swallow it.
        if (!out.flush()) {
            error = "could not write '" + temporary + "'";
            return false;
        }
    }
    return RenameOver(temporary, path, error);
}

}  // namespace nimbrel::tools
