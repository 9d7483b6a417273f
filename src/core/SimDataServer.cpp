#include "core/SimDataServer.h"

#include "core/DataServerRequests.h"
#include "core/NimbrelPaths.h"

namespace nimbrel {
namespace {

// The version is a few bytes and should come at once; the package may take long on a slow line, so only a
// stalled transfer ends it early.
constexpr DataServerRequests::Limits VERSION_LIMITS{
    .LowSpeedBytesPerSecond = 1, .LowSpeedSeconds = 15, .TotalTimeoutSeconds = 20, .MaxBodyBytes = 1024};
constexpr DataServerRequests::Limits PACKAGE_LIMITS{.LowSpeedBytesPerSecond = 1024,
                                                    .LowSpeedSeconds = 30,
                                                    .TotalTimeoutSeconds = 60 * 60,
                                                    .MaxBodyBytes = 1024LL * 1024 * 1024};

}  // namespace

SimDataServer SimDataServer::OfThisBuild() {
    return {std::string(NimbrelPaths::URL_VERSION), std::string(NimbrelPaths::URL_SIM_DATA),
            DataServerRequests::Options(VERSION_LIMITS), DataServerRequests::Options(PACKAGE_LIMITS)};
}

}  // namespace nimbrel
