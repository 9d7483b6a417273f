/*
 * Gives the engine its file operations on top of POSIX calls and std::filesystem, reporting
 * failure through return values and, for most operations, the log. Both text writers share one
 * path: the text goes to a hidden temporary file beside the target, is flushed and closed, and
 * only then takes the target's name, so a reader never meets a half-written file under that name.
 * The temporary's name carries the writer's process id, which later lets the stale-file sweep tell
 * leftovers of dead processes from files still being written. The shared state is two process-wide
 * atomics, a name counter and a write limit for provoking failures.
 */
#include "engine/io/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace nimbrel {
namespace fs = std::filesystem;
namespace {

// Number of bytes after which a write fails as if the disk were full; a negative value turns this
// off.
std::atomic<long long> g_writeFailureAfterBytes{-1};
// Keeps the names of two writes in the same process apart, also when they run on different
// threads.
std::atomic<unsigned> g_temporaryCounter{0};

std::string Reason(int error) {
    return std::generic_category().message(error);
}

void LogFailure(std::string_view method, std::string_view what, const std::string& path,
                const std::string& reason) {
    Log::Error(Str("FileSystem :: ", method, " :: could not ", what, " '", path, "': ", reason));
}

// Looks at the entry itself without following a symbolic link, so a dangling link counts as
// existing. The result is unknown, already logged, when the entry can't be inspected; callers must
// not take that for absence.
fs::file_type EntryType(const std::string& path, std::string_view method) {
    std::error_code ec;
    fs::file_status status = fs::symlink_status(path, ec);
    // Tested before ec, because a missing entry may set ec as well and is an ordinary answer here,
    // not a failure to log.
    if (status.type() == fs::file_type::not_found) return fs::file_type::not_found;
    if (ec) {
        LogFailure(method, "inspect", path, ec.message());
        return fs::file_type::unknown;
    }
    return status.type();
}

bool EnsureDirectory(const fs::path& directory, std::string_view method) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    // The second check catches a path that exists but is something other than a folder; a link to
    // a folder passes.
    if (ec || !fs::is_directory(directory, ec)) {
        LogFailure(method, "create the folder", directory.string(), ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";

// Named after the target and hidden, so a folder listing that filters by extension never picks it up:
// ".<target name>.<process id>-<counter>.tmp". The process id tells a stale file from one being written.
int CreateTemporaryBeside(const fs::path& target, std::string& temporaryPath) {
    // O_EXCL refuses a name that is taken, for instance by a leftover of an earlier process with
    // the same id; the next attempt then uses the next counter value. Any other error ends the
    // loop at once, with errno left for the caller to report.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name =
            Str(".", target.filename().string(), ".", getpid(), "-", g_temporaryCounter++, TEMPORARY_SUFFIX);
        temporaryPath = (target.parent_path() / name).string();
        int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writing process of a name in CreateTemporaryBeside's pattern; 0 for any other name.
pid_t TemporaryFileWriter(std::string_view name) {
    // For ".save.json.4711-3.tmp", removing the suffix leaves ".save.json.4711-3"; the last dot is
    // at index 10, the stamp is "4711-3" and the result is 4711. Searching from the end matters
    // because the target's name may contain dots itself.
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(TEMPORARY_SUFFIX)) return 0;
    name.remove_suffix(TEMPORARY_SUFFIX.size());
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < 2) return 0;  // the target's own name may not be empty
    std::string_view stamp = name.substr(dot + 1);
    std::size_t dash = stamp.find('-');
    if (dash == std::string_view::npos || !AllDigits(stamp.substr(0, dash)) ||
        !AllDigits(stamp.substr(dash + 1)))
        return 0;
    long long pid = 0;
    auto parsed = std::from_chars(stamp.data(), stamp.data() + dash, pid);
    // Too many digits make from_chars report an error. Zero must not get through either: it means
    // "no match" to the caller, and kill would address a whole process group with it.
    if (parsed.ec != std::errc() || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return 0;
    return static_cast<pid_t>(pid);
}

// A process we may not signal still exists; another instance of the program may be writing.
bool ProcessIsRunning(pid_t pid) {
    // Signal 0 delivers nothing and only tests whether the process exists. The own id comes first,
    // so files this process may be writing on another thread are kept.
    return pid == getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// Returns 0 or the errno of the failure.
int WriteFully(int fd, const std::string& data) {
    // Read once, so a change of the limit during a write has no effect on it. With a limit of 10
    // and 25 bytes of data, the first chunk is cut to 10 and the next round returns ENOSPC,
    // leaving a truly partial file; data of exactly 10 bytes still succeeds.
    long long limit = g_writeFailureAfterBytes.load();
    std::size_t written = 0;
    while (written < data.size()) {
        std::size_t chunk = data.size() - written;
        if (limit >= 0) {
            if (static_cast<long long>(written) >= limit) return ENOSPC;
            chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(limit) - written);
        }
        ssize_t count = ::write(fd, data.data() + written, chunk);
        if (count < 0) {
            // A signal arrived before anything was written; the same chunk is tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// Makes the rename itself durable; a failure here cannot lose data any more, so it is not reported.
void SyncDirectory(const fs::path& directory) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

DateTime FromTimestamp(long long seconds, long long nanoseconds) {
    DateTime time = FromUnixSeconds(seconds);
    // Drops the part below a millisecond: 123456789 ns gives 123.
    time.Millisecond = static_cast<int>(nanoseconds / 1000000);
    return time;
}

std::vector<std::string> ListEntries(const std::string& directory, bool wantDirectories,
                                     std::string_view method) {
    std::vector<std::string> paths;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so an entry that vanishes or can't be inspected is skipped without
        // ending the listing. The type checks follow links, so a link to a folder is listed among
        // the folders.
        std::error_code typeError;
        bool isDirectory = it->is_directory(typeError);
        bool isFile = it->is_regular_file(typeError);
        if (wantDirectories ? isDirectory : isFile) paths.push_back(it->path().string());
    }
    if (ec) {
        // An incomplete listing is discarded, so callers get an empty result both for a failure
        // and for an empty folder.
        LogFailure(method, "list", directory, ec.message());
        return {};
    }
    // The directory iterator gives no particular order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

bool FileSystem::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileSystem::DirectoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Unlike the two checks above, this one doesn't follow links, so a dangling link exists here. An
// entry that can't be inspected gives false.
bool FileSystem::EntryExists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

bool FileSystem::ReadAllText(const std::string& path, std::string& out) {
    bool tooLarge = false;
    return ReadAllTextBounded(path, out, std::string().max_size(), tooLarge);
}

// Leaves out untouched unless the whole file was read. Exceeding the limit is reported through
// tooLarge alone and isn't logged, so the caller can tell it from a read error.
bool FileSystem::ReadAllTextBounded(const std::string& path, std::string& out, std::size_t maxBytes,
                                    bool& tooLarge) {
    tooLarge = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        LogFailure("ReadAllText", "read", path, Reason(errno));
        return false;
    }
    std::string text;
    char buffer[65536];
    while (true) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close may overwrite errno.
            int error = errno;
            ::close(fd);
            LogFailure("ReadAllText", "read", path, Reason(error));
            return false;
        }
        // The text never grows beyond maxBytes, so the subtraction can't wrap. With a limit of
        // 100000 and 65536 bytes read, 34464 more are accepted and 34465 are refused.
        if (static_cast<std::size_t>(count) > maxBytes - text.size()) {
            ::close(fd);
            tooLarge = true;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    out = std::move(text);
    return true;
}

namespace {

// Moves the finished temporary file into place: over the target, or only where nothing is yet.
int Publish(const std::string& temporaryPath, const std::string& path, bool replace) {
    // Returns 0 or an errno, like WriteFully. Rename swaps the name over in one step, so the
    // target holds either the old or the new content.
    if (replace) return ::rename(temporaryPath.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors mean that the flag isn't supported; others, such as EEXIST, are the
    // real answer and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace rename: a hard link is refused just the same when the name is
    // taken.
    if (::link(temporaryPath.c_str(), path.c_str()) != 0) return errno;
    ::unlink(temporaryPath.c_str());
    return 0;
}

bool WriteThroughTemporary(std::string_view method, const std::string& path, const std::string& text,
                           bool replace) {
    fs::path target(path);
    // Refuses an empty path and one ending in a slash, such as "save/".
    if (!target.has_filename()) {
        LogFailure(method, "write", path, "not a file name");
        return false;
    }
    if (target.has_parent_path() && !EnsureDirectory(target.parent_path(), method)) return false;
    // An early exit that spares writing the text. It doesn't settle the matter, as the name can be
    // taken in the meantime; the no-replace step in Publish does.
    if (!replace && EntryType(path, method) != fs::file_type::not_found) {
        LogFailure(method, "write", path, "it exists already and is kept");
        return false;
    }

    std::string temporaryPath;
    int fd = CreateTemporaryBeside(target, temporaryPath);
    if (fd < 0) {
        LogFailure(method, "create a temporary file for", path, Reason(errno));
        return false;
    }
    int error = WriteFully(fd, text);
    // The content must reach the disk before the rename does, or a power loss could leave the new
    // name on an incomplete file. The first error is the one kept, and the descriptor is closed
    // either way.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = Publish(temporaryPath, path, replace);
    if (error != 0) {
        ::unlink(temporaryPath.c_str());
        LogFailure(method, "write", path, error == EEXIST ? "it exists already and is kept" : Reason(error));
        return false;
    }
    SyncDirectory(target.parent_path());
    return true;
}

}  // namespace

bool FileSystem::WriteAllText(const std::string& path, const std::string& text) {
    return WriteThroughTemporary("WriteAllText", path, text, true);
}

bool FileSystem::WriteNewFile(const std::string& path, const std::string& text) {
    return WriteThroughTemporary("WriteNewFile", path, text, false);
}

std::vector<std::string> FileSystem::ListFiles(const std::string& directory) {
    return ListEntries(directory, false, "ListFiles");
}

std::vector<std::string> FileSystem::ListDirectories(const std::string& directory) {
    return ListEntries(directory, true, "ListDirectories");
}

bool FileSystem::GetCreationTimeUtc(const std::string& path, DateTime& out) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info) != 0) {
        LogFailure("GetCreationTimeUtc", "inspect", path, Reason(errno));
        return false;
    }
    // statx can succeed without supplying a creation time; the returned mask tells whether the
    // field is filled.
    if ((info.stx_mask & STATX_BTIME) == 0) {
        Log::Warning(Str("FileSystem :: GetCreationTimeUtc :: the file system records no creation time for '",
                         path, "'"));
        return false;
    }
    out = FromTimestamp(info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
    return true;
}

bool FileSystem::GetLastWriteTimeUtc(const std::string& path, DateTime& out) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        LogFailure("GetLastWriteTimeUtc", "inspect", path, Reason(errno));
        return false;
    }
    out = FromTimestamp(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    return true;
}

// A missing file counts as deleted, so the call can be repeated. A link is removed itself, even
// when it points to a folder, and its target stays.
bool FileSystem::DeleteFile(const std::string& path) {
    fs::file_type type = EntryType(path, "DeleteFile");
    if (type == fs::file_type::not_found) return true;
    if (type == fs::file_type::unknown) return false;
    if (type == fs::file_type::directory) {
        LogFailure("DeleteFile", "delete", path, "it is a folder");
        return false;
    }
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        LogFailure("DeleteFile", "delete", path, ec.message());
        return false;
    }
    return true;
}

bool FileSystem::DeleteDirectory(const std::string& path) {
    fs::file_type type = EntryType(path, "DeleteDirectory");
    if (type == fs::file_type::not_found) return true;
    if (type == fs::file_type::unknown) return false;
    // A link to a folder is refused here too, because EntryType doesn't follow it.
    if (type != fs::file_type::directory) {
        LogFailure("DeleteDirectory", "delete", path, "it is not a folder");
        return false;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        LogFailure("DeleteDirectory", "delete", path, ec.message());
        return false;
    }
    return true;
}

// Replaces an existing target file and creates its folder when missing.
bool FileSystem::MoveFile(const std::string& from, const std::string& to) {
    if (!FileExists(from)) {
        LogFailure("MoveFile", "move", from, "no such file");
        return false;
    }
    fs::path target(to);
    if (target.has_parent_path() && !EnsureDirectory(target.parent_path(), "MoveFile")) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    // Rename can't cross file systems, so the file is copied and the source removed only after the
    // copy succeeded. If that removal fails, the call returns false with both files present.
    if (ec == std::errc::cross_device_link) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::remove(from, ec);
    }
    if (ec) {
        LogFailure("MoveFile", Str("move '", from, "' to"), to, ec.message());
        return false;
    }
    return true;
}

bool FileSystem::RenameDirectory(const std::string& from, const std::string& to) {
    if (!DirectoryExists(from)) {
        LogFailure("RenameDirectory", "rename", from, "no such folder");
        return false;
    }
    if (EntryType(to, "RenameDirectory") != fs::file_type::not_found) {
        LogFailure("RenameDirectory", Str("rename '", from, "' to"), to, "the target exists");
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        LogFailure("RenameDirectory", Str("rename '", from, "' to"), to, ec.message());
        return false;
    }
    return true;
}

// Moves a file, folder or link by plain rename, with no copy between file systems and no creation
// of the target's folder. Rename's own rules decide what happens to an existing target.
bool FileSystem::MoveEntry(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        LogFailure("MoveEntry", Str("move '", from, "' to"), to, Reason(errno));
        return false;
    }
    SyncDirectory(fs::path(to).parent_path());
    return true;
}

int FileSystem::RemoveStaleTemporaryFiles(const std::string& directory) {
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        pid_t writer = TemporaryFileWriter(it->path().filename().string());
        if (writer == 0 || ProcessIsRunning(writer)) continue;
        std::error_code removeError;
        // False without an error means that the file was already gone; it is neither counted nor
        // logged.
        if (fs::remove(it->path(), removeError)) {
            ++removed;
        } else if (removeError) {
            LogFailure("RemoveStaleTemporaryFiles", "delete", it->path().string(), removeError.message());
        }
    }
    // A folder that doesn't exist yet has nothing to sweep and isn't worth a log entry.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        LogFailure("RemoveStaleTemporaryFiles", "list", directory, ec.message());
    }
    if (removed > 0) {
        Log::Info(Str("FileSystem :: RemoveStaleTemporaryFiles :: deleted ", removed,
                      " temporary files left by interrupted writes under '", directory, "'"));
    }
    return removed;
}

bool FileSystem::CreateDirectories(const std::string& path) {
    return EnsureDirectory(path, "CreateDirectories");
}

std::string FileSystem::GetFileName(const std::string& path) {
    return fs::path(path).filename().string();
}

// Removes the last extension only: "a.tar.gz" becomes "a.tar".
std::string FileSystem::GetFileNameWithoutExtension(const std::string& path) {
    return fs::path(path).stem().string();
}

std::string FileSystem::GetDirectoryName(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// An absolute second path replaces the first: "/a" and "b" give "/a/b", but "/a" and "/b" give
// "/b".
std::string FileSystem::Combine(const std::string& first, const std::string& second) {
    return (fs::path(first) / second).string();
}

// Applies to every later text write in the process until a negative value is set.
void FileSystem::SetWriteFailureAfterBytes(long long bytes) {
    g_writeFailureAfterBytes = bytes;
}

}  // namespace nimbrel
