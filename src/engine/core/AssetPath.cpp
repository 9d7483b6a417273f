/*
 * Builds asset paths by plain concatenation onto the root folder; an environment variable that is
 * set but empty counts as unset.
 */
#include "engine/core/AssetPath.h"

#include <cstdlib>

namespace nimbrel {

std::string AssetRoot() {
    if (const char* overridden = std::getenv("NIMBREL_ASSETS_DIR"); overridden && *overridden)
        return overridden;
    return std::string(NIMBREL_SOURCE_DIR) + "/assets";
}

std::string AssetPath(std::string_view relative) {
    std::string path = AssetRoot();
    path += '/';
    path += relative;
    return path;
}

}  // namespace nimbrel
