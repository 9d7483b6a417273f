/*
 * Builds the banner's list source from build settings and fixed transfer limits.
 */
#include "screens/PromoSource.h"

#include "core/DataServerRequests.h"
#include "screens/AdsPromo.h"

namespace nimbrel {
namespace {

// The size cap is AdsPromo's own constant, so changing it there changes it here.
constexpr DataServerRequests::Limits LIST_LIMITS{.LowSpeedBytesPerSecond = 256,
                                                 .LowSpeedSeconds = 15,
                                                 .TotalTimeoutSeconds = 60,
                                                 .MaxBodyBytes = AdsPromo::MAX_LIST_BYTES};

}  // namespace

PromoSource PromoSource::OfThisBuild() {
    // Values are matched by position, so they must follow the struct's member order.
    return {NIMBREL_PROMO_LIST_URL, DataServerRequests::Options(LIST_LIMITS), NIMBREL_PROMO_CA};
}

}  // namespace nimbrel
