#pragma once
// File access for the system. Nothing here throws: a failure is a logged error and a false or empty result.
#include <string>
#include <vector>

#include "engine/core/Format.h"

namespace nimbrel {

class FileSystem {
public:
    static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    // Anything at all at `path`: a file, a folder, a FIFO, a link even when it leads nowhere.
    static bool EntryExists(const std::string& path);

    // `out` is replaced only on success.
    static bool ReadAllText(const std::string& path, std::string& out);
    // The same for a file that may hold at most `maxBytes`: a larger one is refused (`tooLarge` set, nothing
    // logged here) once that much has been read, so its size costs nothing beyond the bound.
    static bool ReadAllTextBounded(const std::string& path, std::string& out, std::size_t maxBytes,
                                   bool& tooLarge);
    // Creates missing parent folders, writes a temporary file beside the target, flushes it to the disk and
    // renames it over the target, so a crash or a full disk leaves either the old file or the new one.
    static bool WriteAllText(const std::string& path, const std::string& text);
    // The same, but never over an existing entry: refused (logged) when `path` exists, also when it appears
    // while the temporary file is written. Exports use it so that nothing an author made is replaced.
    static bool WriteNewFile(const std::string& path, const std::string& text);

    // Full paths of the entries directly inside `directory`, sorted by name.
    static std::vector<std::string> ListFiles(const std::string& directory);
    static std::vector<std::string> ListDirectories(const std::string& directory);

    // Birth time from statx; false when the file system records none.
    static bool GetCreationTimeUtc(const std::string& path, DateTime& out);
    static bool GetLastWriteTimeUtc(const std::string& path, DateTime& out);

    // Deleting something that is not there succeeds; deleting the wrong kind of entry fails.
    static bool DeleteFile(const std::string& path);
    static bool DeleteDirectory(const std::string& path);
    // Replaces an existing target file and creates the target's parent folders.
    static bool MoveFile(const std::string& from, const std::string& to);
    // Refused when `to` already exists.
    static bool RenameDirectory(const std::string& from, const std::string& to);
    // Renames whatever is at `from` (a link itself, never what it leads to) within its file system, replacing
    // a file at `to`; never opens it, so a FIFO cannot block.
    static bool MoveEntry(const std::string& from, const std::string& to);
    static bool CreateDirectories(const std::string& path);

    // A process killed in the middle of a write leaves its temporary file behind. This deletes, in
    // `directory` and below, the regular files named in the writes' own temporary pattern whose writing
    // process is gone; nothing else is touched. Returns how many were deleted.
    static int RemoveStaleTemporaryFiles(const std::string& directory);

    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtension(const std::string& path);
    static std::string GetDirectoryName(const std::string& path);
    static std::string Combine(const std::string& first, const std::string& second);

    // Test hook: WriteAllText fails like a full disk once this many bytes of the temporary file are written.
    // A negative value turns the hook off.
    static void SetWriteFailureAfterBytes(long long bytes);
};

}  // namespace nimbrel
