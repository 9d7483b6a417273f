#pragma once
// How the system asks the build's data server for anything (the data version, the package, the banner list):
// trusted through the build's CA file alone and given the same time to connect. Only what each answer may
// weigh and how long it may take differs per request.
#include "engine/net/HttpRequest.h"

namespace nimbrel {

class DataServerRequests {
public:
    struct Limits {
        // A transfer slower than this for this long is given up (a trickling server).
        long LowSpeedBytesPerSecond = 0;
        long LowSpeedSeconds = 0;
        long TotalTimeoutSeconds = 0;
        long long MaxBodyBytes = 0;
    };

    static HttpRequestOptions Options(const Limits& limits);
};

}  // namespace nimbrel
