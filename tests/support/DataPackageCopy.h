/*
 * Builds a uniquely named directory under the system's temporary path, copies the package into it
 * and points the persistent data path at a sibling folder for as long as the object lives.
 */
#pragma once
// A private copy of the published data package (data/SimData) as this test's data root, removed afterwards.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/io/AppPaths.h"

namespace nimbrel::testing {

class DataPackageCopy {
public:
    DataPackageCopy() {
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() / ("nimbrel-scenes-" + std::to_string(rd()));
        std::filesystem::create_directories(_root / "files");
        std::filesystem::copy(std::filesystem::path(NIMBREL_SOURCE_DIR) / "data" / "SimData",
                              _root / "SimData", std::filesystem::copy_options::recursive);
        // Comes last because a constructor that throws during the copy gets no destructor call to
        // undo the override.
        SetPersistentDataPathOverride((_root / "files").string());
    }
    ~DataPackageCopy() {
        SetPersistentDataPathOverride("");
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would terminate the program.
        std::filesystem::remove_all(_root, ignored);
    }
    DataPackageCopy(const DataPackageCopy&) = delete;
    DataPackageCopy& operator=(const DataPackageCopy&) = delete;

private:
    std::filesystem::path _root;
};

}  // namespace nimbrel::testing
