/*
 * Builds the request options from a fixed CA file and connect timeout plus the caller's limits,
 * which are copied unchanged, so a limit left unset is passed on as 0.
 */
#include "core/DataServerRequests.h"

namespace nimbrel {
namespace {

constexpr long CONNECT_TIMEOUT_SECONDS = 10;

}  // namespace

HttpRequestOptions DataServerRequests::Options(const Limits& limits) {
    HttpRequestOptions options;
    options.CertificateAuthorityFile = NIMBREL_DATA_SERVER_CA;
    options.ConnectTimeoutSeconds = CONNECT_TIMEOUT_SECONDS;
    options.LowSpeedBytesPerSecond = limits.LowSpeedBytesPerSecond;
    options.LowSpeedSeconds = limits.LowSpeedSeconds;
    options.TotalTimeoutSeconds = limits.TotalTimeoutSeconds;
    options.MaxBodyBytes = limits.MaxBodyBytes;
    return options;
}

}  // namespace nimbrel
