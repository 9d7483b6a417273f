#pragma once
// Where the simulator data comes from and how long the server may take for each of its two files. The
// build's own (OfThisBuild) is its data server setting with waits of seconds to minutes; a test hands the
// downloader a server of its own instead.
#include <string>

#include "engine/net/HttpRequest.h"

namespace nimbrel {

struct SimDataServer {
    std::string VersionUrl;
    std::string PackageUrl;
    HttpRequestOptions VersionOptions;
    HttpRequestOptions PackageOptions;

    static SimDataServer OfThisBuild();
};

}  // namespace nimbrel
