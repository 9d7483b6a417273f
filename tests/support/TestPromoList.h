#pragma once
// The menu scene's promotion banner fetches its list as soon as the menu starts. Tests that load the menu
// register the content with a test server of their own on a free port, never with the build's address
// (where the data server of `make run`, or any other program, may be listening):
//   RegisterContent({.Promo = ServeTestPromoList()});
// The list is empty, so the main menu looks as it does without a banner.
#include <string>

#include "screens/AdsPromo.h"
#include "screens/PromoSource.h"
#include "support/TestDataServer.h"

namespace nimbrel::testing {

// One per test program, up for the rest of the process.
inline TestDataServer& SceneTestServer() {
    static TestDataServer server;
    return server;
}

// A list on the test server, fetched and trusted as the build's own is.
inline PromoSource TestPromoSource(const TestDataServer& server, const std::string& listPath) {
    HttpRequestOptions options = TestDataServer::Options();
    options.MaxBodyBytes = AdsPromo::MAX_LIST_BYTES;
    return {server.Url(listPath), options, NIMBREL_DATA_SERVER_CERTIFICATE};
}

inline PromoSource ServeTestPromoList() {
    TestDataServer& server = SceneTestServer();
    server.Put("Nimbrel/Promo/Banners.json", R"({"Items": []})");
    return TestPromoSource(server, "Nimbrel/Promo/Banners.json");
}

}  // namespace nimbrel::testing
