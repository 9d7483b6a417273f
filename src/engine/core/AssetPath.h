#pragma once
// Where the application's own read-only assets (fonts aside) live: the assets/ folder of the source tree, or
// the folder named by NIMBREL_ASSETS_DIR when an installed build keeps them elsewhere.
#include <string>
#include <string_view>

namespace nimbrel {

// The assets folder, without a trailing slash.
std::string AssetRoot();
// AssetRoot() + "/" + relative. The relative path is the application's own (never user input).
std::string AssetPath(std::string_view relative);

}  // namespace nimbrel
