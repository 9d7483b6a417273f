#pragma once
// Where the main menu's banner gets its list, and whom it trusts for the pictures the list points at. The
// build's own (OfThisBuild) is its promotion-list setting, served by the data server; a test hands the
// banner a list of its own instead.
#include <string>

#include "engine/net/HttpRequest.h"

namespace nimbrel {

struct PromoSource {
    std::string ListUrl;
    HttpRequestOptions ListOptions;
    // The CA file the pictures are checked against; "" trusts the system store.
    std::string PictureAuthority;

    static PromoSource OfThisBuild();
};

}  // namespace nimbrel
