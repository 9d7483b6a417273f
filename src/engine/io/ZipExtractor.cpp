/*
 * Both public entry points open the archive read-only and run one listing pass that reads only the
 * directory records, never the packed data. That pass yields the entries in archive order plus
 * their declared total, and Validate stops there. Extract goes on to use the total twice, for the
 * disk space test and as a byte budget that shrinks as files are written. An entry's position in
 * the list doubles as its index in the archive, so the list must stay complete and unsorted. The
 * first failure fills the error text and ends the run.
 */
#include "engine/io/ZipExtractor.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace nimbrel {
namespace fs = std::filesystem;
namespace {

constexpr size_t READ_CHUNK = 64 * 1024;
// Room left on the disk beyond the unpacked size, so unpacking never fills it to the last byte.
constexpr long long FREE_SPACE_MARGIN = 16LL * 1024 * 1024;

// Closes the archive without writing anything back to it; unique_ptr skips the call for a null
// handle.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The result of fclose is dropped here, which suits the failure paths only. The success path in
// ExtractEntry closes the file itself to see that result.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// What the archive declares about one entry; Size is a claim that ExtractEntry later holds the
// real data to.
struct Entry {
    std::string Name;
    long long Size = 0;
    bool IsDirectory = false;
};

ZipHandle Open(const std::string& zipPath, std::string& error) {
    int code = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        // The message text belongs to zipError, so it is copied into the string before
        // zip_error_fini releases it.
        error = Str("the archive does not open: ", zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
    }
    return ZipHandle(archive);
}

// Unix mode bits, when the entry was written on a system that records them.
bool IsSpecialEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Attributes that cannot be read count as special, so the entry is refused rather than assumed
    // to be a plain file.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return true;
    if (system != ZIP_OPSYS_UNIX) return false;
    // The upper 16 bits hold the Unix mode: 0xA1FF0000 gives 0xA1FF, octal 0120777, whose type
    // bits mark a symbolic link.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    // Many zip writers record permission bits without a file type: such an entry is a plain file, or a
    // folder when its name says so. Only a type recorded as something else is refused.
    if ((mode & S_IFMT) == 0) return false;
    return !S_ISREG(mode) && !S_ISDIR(mode);
}

bool ListEntries(zip_t* archive, const std::string& topFolder, const ZipLimits& limits,
                 std::vector<Entry>& entries, long long& totalBytes, std::string& error) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count <= 0) {
        error = "the archive is empty";
        return false;
    }
    if (count > limits.MaxEntries) {
        error = Str("the archive holds ", count, " entries, more than ", limits.MaxEntries);
        return false;
    }
    std::unordered_set<std::string> names;
    totalBytes = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The raw flag returns the name's bytes as stored, without conversion. The valid bits
        // matter because zip_stat_index can succeed and still leave fields unset.
        if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
            error = Str("entry ", i, " cannot be read");
            return false;
        }
        std::string name = stat.name;
        if (!ZipExtractor::IsSafeEntryName(name, topFolder)) {
            error = Str("the entry '", name, "' lies outside '", topFolder, "/'");
            return false;
        }
        if (IsSpecialEntry(archive, i)) {
            error = Str("the entry '", name, "' is a link or a special file");
            return false;
        }
        if (!names.insert(name).second) {
            error = Str("the entry '", name, "' appears twice");
            return false;
        }
        auto size = static_cast<long long>(stat.size);
        auto packed = static_cast<long long>(stat.comp_size);
        if (size < 0 || totalBytes + size > limits.MaxTotalBytes) {
            error = Str("the archive unpacks to more than ", limits.MaxTotalBytes, " bytes");
            return false;
        }
        // With the default limits, an entry of 10,000,000 bytes packed into 40,000 is 250 to 1 and
        // is refused, while one of 500,000 bytes is not tested at all. Multiplying instead of
        // dividing, with packed raised to at least 1, also copes with a packed size of 0.
        if (size > limits.MinRatioCheckedBytes &&
            static_cast<double>(size) >
                limits.MaxCompressionRatio * static_cast<double>(std::max(packed, 1LL))) {
            error =
                Str("the entry '", name, "' is compressed more than ", limits.MaxCompressionRatio, " to 1");
            return false;
        }
        totalBytes += size;
        // One entry is added per index, with none skipped, because Extract passes the list
        // position back as the archive index. IsSafeEntryName has already refused an empty name,
        // so back() is valid.
        entries.push_back({name, size, name.back() == '/'});
    }
    return true;
}

bool ExtractEntry(zip_t* archive, zip_uint64_t index, const Entry& entry, const fs::path& target,
                  long long& budget, std::string& error) {
    std::error_code ec;
    // An archive may list a file without listing its folders, so the parents are created here.
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = Str("could not create '", target.parent_path().string(), "': ", ec.message());
        return false;
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) {
        error = Str("the entry '", entry.Name, "' does not open: ", zip_strerror(archive));
        return false;
    }
    // "x": the staging folder is new, so an existing file here means two entries met at one path.
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(target.c_str(), "wbx"));
    if (!out) {
        error = Str("could not create '", target.string(), "'");
        return false;
    }
    std::vector<char> buffer(READ_CHUNK);
    long long written = 0;
    while (true) {
        zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            error = Str("the entry '", entry.Name, "' is damaged: ", zip_file_strerror(in.get()));
            return false;
        }
        if (n == 0) break;
        written += n;
        // Tested before the write, so the file never receives more than the declared size.
        if (written > entry.Size || written > budget) {
            error = Str("the entry '", entry.Name, "' holds more than it declares");
            return false;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n)) {
            error = Str("could not write '", target.string(), "'");
            return false;
        }
    }
    if (written != entry.Size) {
        error = Str("the entry '", entry.Name, "' is shorter than it declares");
        return false;
    }
    budget -= written;
    // Buffered data may fail to reach the disk only now, so both results count. release() hands
    // the file to fclose, so the deleter does not close it again; if fflush fails first, the
    // deleter still closes it.
    if (std::fflush(out.get()) != 0 || std::fclose(out.release()) != 0) {
        error = Str("could not write '", target.string(), "'");
        return false;
    }
    return true;
}

}  // namespace

// The name must be longer than the top folder and continue with a slash, so "SimData" and
// "SimDataX/a" both fail for "SimData".
bool ZipExtractor::IsSafeEntryName(const std::string& name, const std::string& topFolder) {
    if (name.size() <= topFolder.size() || name.compare(0, topFolder.size() + 1, topFolder + "/") != 0)
        return false;
    // The bytes are taken as unsigned, so UTF-8 bytes above 0x7f do not turn negative and pass for
    // control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    std::string_view rest(name);
    bool first = true;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view piece = rest.substr(0, slash);
        // "SimData//a" fails on its empty middle piece. "SimData/a/" passes, because removing the
        // last slash leaves nothing and the loop ends before another piece is cut.
        if (piece.empty() || piece == "." || piece == "..") return false;
        if (first && piece != topFolder) return false;
        first = false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

bool ZipExtractor::Validate(const std::string& zipPath, const std::string& topFolder, const ZipLimits& limits,
                            std::string& error) {
    ZipHandle archive = Open(zipPath, error);
    if (!archive) return false;
    std::vector<Entry> entries;
    long long totalBytes = 0;
    return ListEntries(archive.get(), topFolder, limits, entries, totalBytes, error);
}

bool ZipExtractor::Extract(const std::string& zipPath, const std::string& topFolder,
                           const std::string& destination, const ZipLimits& limits, std::string& error) {
    ZipHandle archive = Open(zipPath, error);
    if (!archive) return false;
    std::vector<Entry> entries;
    long long totalBytes = 0;
    if (!ListEntries(archive.get(), topFolder, limits, entries, totalBytes, error)) return false;

    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec) {
        error = Str("could not create '", destination, "': ", ec.message());
        return false;
    }
    // Asked after the folder is created, since the query needs an existing path. If the query
    // fails, the test is skipped and a full disk shows up as a write error.
    fs::space_info space = fs::space(destination, ec);
    if (!ec && static_cast<long long>(space.available) < totalBytes + FREE_SPACE_MARGIN) {
        error = Str("the disk has no room for ", totalBytes, " bytes");
        return false;
    }

    const fs::path root = fs::path(destination).lexically_normal();
    // Joining an empty name adds a trailing separator, so with root "/data/out" the path
    // "/data/outside/x" does not pass the prefix test.
    const std::string rootText = (root / "").string();
    long long budget = totalBytes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        fs::path target = (root / entry.Name).lexically_normal();
        // The names were checked; this catches anything the checks above might have missed.
        if (target.string().rfind(rootText, 0) != 0) {
            error = Str("the entry '", entry.Name, "' lies outside the destination");
            return false;
        }
        if (entry.IsDirectory) {
            // An existing folder makes this return false without setting ec, so ec is tested; a
            // file listed earlier may already have created the folder.
            fs::create_directories(target, ec);
            if (ec) {
                error = Str("could not create '", target.string(), "': ", ec.message());
                return false;
            }
            continue;
        }
        if (!ExtractEntry(archive.get(), i, entry, target, budget, error)) return false;
    }
    return true;
}

}  // namespace nimbrel
