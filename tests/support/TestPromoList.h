#pragma once
// The menu scene's promotion banner fetches its list as soon as the menu starts. Tests that load the menu
// point it at a test server of their own on a free port, never at the build's address (where the data
// server of `make run`, or any other program, may be listening). The list is empty, so the main menu looks
// as it does without a banner.
#include "screens/AdsPromo.h"
#include "support/TestDataServer.h"

namespace nimbrel::testing {

// One per test program, up for the rest of the process.
inline TestDataServer& SceneTestServer() {
    static TestDataServer server;
    return server;
}

inline void ServeTestPromoList() {
    TestDataServer& server = SceneTestServer();
    server.Put("Nimbrel/Promo/Banners.json", R"({"Items": []})");
    HttpRequestOptions options = TestDataServer::Options();
    options.MaxBodyBytes = AdsPromo::MAX_LIST_BYTES;
    AdsPromo::SetDefaultList(server.Url("Nimbrel/Promo/Banners.json"), options,
                             NIMBREL_DATA_SERVER_CERTIFICATE);
}

}  // namespace nimbrel::testing
