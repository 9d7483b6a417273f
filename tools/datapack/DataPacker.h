#pragma once
// Turns the data folder of the repository into the package the simulator downloads: a zip whose top level is
// the folder "SimData", and the version text published beside it.
#include <string>

namespace nimbrel::tools {

class DataPacker {
public:
    // Packs the files below `simDataFolder` as "SimData/<relative path>", in name order with fixed times, so
    // the same data gives the same bytes. Written beside `zipPath` first and renamed over it.
    static bool Pack(const std::string& simDataFolder, const std::string& zipPath, std::string& error);
    // A version that grows whenever a file of the folder changes: the newest modification time, in minutes
    // since 2024-01-01 UTC.
    static int VersionOf(const std::string& simDataFolder);
    // The decimal digits alone, no line end; written beside the target and renamed over it.
    static bool WriteVersion(const std::string& path, int version, std::string& error);
};

}  // namespace nimbrel::tools
