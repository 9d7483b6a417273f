// Packs data/SimData into the folder the data server publishes:
//   nimbrel_datapack <data/SimData> <output folder> [version]
// writes <output folder>/SimData.zip, then <output folder>/SimDataVersion.txt (so a client that sees the new
// version always finds the new package). Without a version, one is derived from the files' modification
// times.
#include <cstdlib>
#include <iostream>
#include <string>

#include "datapack/DataPacker.h"

int main(int argc, char** argv) {
    using nimbrel::tools::DataPacker;
    if (argc < 3) {
        std::cerr << "usage: nimbrel_datapack <SimData folder> <output folder> [version]\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::string output = argv[2];
    const int version = argc > 3 ? std::atoi(argv[3]) : DataPacker::VersionOf(folder);
    std::string error;
    if (!DataPacker::Pack(folder, output + "/SimData.zip", error) ||
        !DataPacker::WriteVersion(output + "/SimDataVersion.txt", version, error)) {
        std::cerr << "nimbrel_datapack: " << error << "\n";
        return 1;
    }
    std::cout << "nimbrel_datapack: packed '" << folder << "' as version " << version << "\n";
    return 0;
}
