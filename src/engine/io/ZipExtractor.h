#pragma once
// Unpacks an archive that came from outside, so it is checked as a whole before a single file is written.
// Every entry must lie inside one named top folder: a relative name without "." or ".." pieces, backslashes,
// drive letters or control characters. Links, devices and other special entries are refused, and the entry
// count, the unpacked size and each entry's compression ratio are bounded (a small archive must not fill the
// disk). While unpacking, an entry that yields more bytes than it declared is refused too.
#include <cstdint>
#include <string>

namespace nimbrel {

struct ZipLimits {
    long long MaxEntries = 20000;
    long long MaxTotalBytes = 2LL * 1024 * 1024 * 1024;
    // Unpacked size over packed size, checked for entries above MinRatioCheckedBytes.
    double MaxCompressionRatio = 200.0;
    long long MinRatioCheckedBytes = 1024 * 1024;
};

class ZipExtractor {
public:
    // Checks the archive without writing anything; on failure `error` says why.
    static bool Validate(const std::string& zipPath, const std::string& topFolder, const ZipLimits& limits,
                         std::string& error);
    // Validates, then unpacks into `destination` (created when missing), which then holds `topFolder`.
    // On failure what was unpacked is left for the caller to remove with the folder.
    static bool Extract(const std::string& zipPath, const std::string& topFolder,
                        const std::string& destination, const ZipLimits& limits, std::string& error);

    // True when `name` is an acceptable entry name below `topFolder` ("SimData/a/b.json", "SimData/").
    static bool IsSafeEntryName(const std::string& name, const std::string& topFolder);
};

}  // namespace nimbrel
