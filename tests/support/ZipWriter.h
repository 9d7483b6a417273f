#pragma once
// Writes small archives for tests, hostile ones included: any entry name, links, chosen unpacked sizes.
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace nimbrel::testing {

struct ZipEntry {
    enum class Kind { FILE, FOLDER, LINK };
    std::string Name;
    std::string Data;  // a file's bytes, or a link's target
    Kind Type = Kind::FILE;
    // The Unix mode recorded as it stands (type and permission bits), instead of the one of its kind.
    zip_uint32_t RecordedMode = 0;
};

inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return false;
    for (const ZipEntry& entry : entries) {
        zip_int64_t index;
        zip_uint32_t mode = S_IFREG | 0644;
        if (entry.Type == ZipEntry::Kind::FOLDER) {
            index = zip_dir_add(archive, entry.Name.c_str(), 0);
            mode = S_IFDIR | 0755;
        } else {
            // The source must outlive zip_close, so the bytes are copied into a buffer libzip frees (it takes
            // no buffer of no bytes, so an empty entry gets none).
            void* copy = entry.Data.empty() ? nullptr : std::malloc(entry.Data.size());
            if (copy) entry.Data.copy(static_cast<char*>(copy), entry.Data.size());
            zip_source_t* source = zip_source_buffer(archive, copy, entry.Data.size(), copy ? 1 : 0);
            index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_OVERWRITE);
            if (entry.Type == ZipEntry::Kind::LINK) mode = S_IFLNK | 0777;
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (entry.RecordedMode != 0) mode = entry.RecordedMode;
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         mode << 16);
    }
    return zip_close(archive) == 0;
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

}  // namespace nimbrel::testing
