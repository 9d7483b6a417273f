#pragma once
// Swaps a downloaded data package in for the data root without ever leaving the device without data or the
// user without their files. The archive is checked as a whole and unpacked into a staging folder beside the
// root; the user's own files are copied into the staged tree; then two renames on the same file system swap
// the trees ("SimData" -> "SimData.old", staged -> "SimData"), and only then is the old tree deleted. A
// failure before the swap leaves the live data exactly as it was. Runs off the main thread: it touches only
// files.
#include <string>
#include <vector>

#include "engine/io/ZipExtractor.h"

namespace nimbrel {

class SimDataInstaller {
public:
    // The paths involved, taken on the main thread (they follow the persistent-data folder).
    struct Locations {
        std::string Root;         // <parent>/SimData
        std::string Staging;      // <parent>/SimData.staging, which receives "SimData/..."
        std::string Old;          // <parent>/SimData.old, the previous root during the swap
        std::string Zip;          // <parent>/SimData.zip
        std::string VersionFile;  // <parent>/SimDataVersion.txt
        static Locations Current();
    };

    // The user's own files, relative to the data root: the five settings files with the copies kept beside
    // them (unreadable files set aside, discarded calibrations) and everything under TrackData/Highscores
    // and TrackData/Ghosts.
    static bool IsUserFile(const std::string& relativePath);

    // Finishes or undoes what a killed swap left: a lone "SimData.old" becomes the root again; leftover
    // staging, old trees and partial downloads are removed.
    static void RecoverInterruptedUpdate(const Locations& locations);

    // Installs the package at locations.Zip as `version`. True once the new root is in place (the version
    // file written, the zip removed); false with `error` set, the live data untouched and the zip removed.
    static bool Install(const Locations& locations, int version, const ZipLimits& limits, std::string& error);
};

}  // namespace nimbrel
