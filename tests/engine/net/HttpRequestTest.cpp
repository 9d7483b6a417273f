/*
 * Runs HTTP requests against a local test server and checks what each one hands out: its result
 * code, its text and the file it leaves on disk. A table drives the main test; each row picks text
 * or file mode, the certificate setting, the path and the size limit, and is polled to its end
 * before anything is read. A second test does the same for addresses that are not https.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Threads.h"
#include "engine/net/HttpRequest.h"
#include "support/TestDataServer.h"
#include "support/ZipWriter.h"

using namespace nimbrel;
using namespace nimbrel::testing;
namespace fs = std::filesystem;

namespace {

// Polls every 5 ms until the request reports it is finished, for at least 20 s (4000 * 5 ms)
// before failing, so a hanging request cannot block the run forever.
void Wait(HttpRequest& request) {
    for (int i = 0; i < 4000 && !request.Poll(); ++i) SleepMilliseconds(5);
    ASSERT_TRUE(request.IsDone());
}

struct Case {
    const char* name;
    bool toFile;
    bool trustServer;
    const char* path;  // served paths: "small.txt" (5 bytes), "big.txt" (100 bytes); others are missing
    long long maxBody;
    HttpResult result;
};

// Text and file requests against the test server: only a verified 2xx answer within the size limit counts,
// and a file request leaves a file only then (never its ".part").
TEST(HttpRequestTest, OnlyAVerifiedSuccessfulAnswerWithinItsLimitIsHandedOut) {
    TestDataServer server;
    ASSERT_TRUE(server.Started);
    server.Put("small.txt", "12345");
    server.Put("big.txt", std::string(100, 'b'));
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path folder = fs::temp_directory_path() / ("nimbrel-http-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    const Case cases[] = {
        {"text", false, true, "small.txt", 64, HttpResult::SUCCESS},
        {"file", true, true, "small.txt", 64, HttpResult::SUCCESS},
        {"untrusted certificate", false, false, "small.txt", 64, HttpResult::CONNECTION_ERROR},
        {"untrusted certificate, file", true, false, "small.txt", 64, HttpResult::CONNECTION_ERROR},
        {"404 text", false, true, "missing.txt", 64, HttpResult::HTTP_ERROR},
        {"404 file", true, true, "missing.txt", 64, HttpResult::HTTP_ERROR},
        {"too large", false, true, "big.txt", 64, HttpResult::RECEIVE_ERROR},
        {"too large, file", true, true, "big.txt", 64, HttpResult::RECEIVE_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestOptions options = TestDataServer::Options();
        // Without the authority file the server's certificate cannot be verified, so the row
        // expects a connection error although the path exists.
        if (!c.trustServer) options.CertificateAuthorityFile.clear();
        options.MaxBodyBytes = c.maxBody;
        const std::string target = (folder / "download.bin").string();
        // Rows share one target path; a file left by an earlier successful row would make the
        // existence check below fail.
        fs::remove(target);
        std::shared_ptr<HttpRequest> request = c.toFile
                                                   ? HttpRequest::GetFile(server.Url(c.path), target, options)
                                                   : HttpRequest::GetText(server.Url(c.path), options);
        Wait(*request);
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        bool success = c.result == HttpResult::SUCCESS;
        // Text stays empty for a file request even when it succeeds, since the body goes to the
        // target instead.
        EXPECT_EQ(request->Text(), success && !c.toFile ? "12345" : "");
        EXPECT_EQ(fs::exists(target), success && c.toFile);
        if (success && c.toFile) {
            EXPECT_EQ(ReadBytes(target), "12345");
        }
        EXPECT_FALSE(fs::exists(target + ".part"));
    }
    fs::remove_all(folder);
}

// Only https is spoken, whatever the address says.
TEST(HttpRequestTest, OtherSchemesAreRefused) {
    for (const char* url : {"file:///etc/hostname", "http://127.0.0.1:1/x"}) {
        SCOPED_TRACE(url);
        std::shared_ptr<HttpRequest> request = HttpRequest::GetText(url, TestDataServer::Options());
        Wait(*request);
        EXPECT_EQ(request->Result(), HttpResult::CONNECTION_ERROR);
        EXPECT_EQ(request->Text(), "");
    }
}

}  // namespace
