#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "dataserver/DataServer.h"
#include "engine/core/Threads.h"
#include "engine/net/HttpRequest.h"
#include "support/TestDataServer.h"

using namespace nimbrel;
using nimbrel::testing::TestDataServer;
using nimbrel::tools::DataServer;

namespace {

// A second server on a port that one already listens on must refuse to start: with a shared port the kernel
// would hand it half the connections, and a client could get its version from one server and its package
// from the other.
TEST(DataServerTest, ASecondServerOnATakenPortRefusesAndTheFirstKeepsServing) {
    TestDataServer first;
    ASSERT_TRUE(first.Started);
    first.Put("a.txt", "first");
    const int port = std::stoi(first.Url("").substr(first.Url("").rfind(':') + 1));

    const std::string folder =
        std::filesystem::temp_directory_path() / ("nimbrel-second-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    {
        DataServer second(folder, NIMBREL_DATA_SERVER_CERTIFICATE, NIMBREL_DATA_SERVER_KEY);
        second.SetLogging(false);
        EXPECT_FALSE(second.Start("127.0.0.1", port)) << "started on a taken port";

        DataServer blocking(folder, NIMBREL_DATA_SERVER_CERTIFICATE, NIMBREL_DATA_SERVER_KEY);
        bool announced = false;
        EXPECT_EQ(blocking.Run("127.0.0.1", port, [&] { announced = true; }),
                  DataServer::RunResult::PORT_TAKEN);
        EXPECT_FALSE(announced);
    }
    std::filesystem::remove_all(folder);

    // Every request still reaches the first server.
    for (int i = 0; i < 8; ++i) {
        std::shared_ptr<HttpRequest> request =
            HttpRequest::GetText(first.Url("a.txt"), TestDataServer::Options());
        for (int wait = 0; wait < 2000 && !request->Poll(); ++wait) SleepMilliseconds(5);
        ASSERT_TRUE(request->Poll());
        ASSERT_EQ(request->Result(), HttpResult::SUCCESS) << request->Error();
        EXPECT_EQ(request->Text(), "first");
    }
}

// Exclusive, yet a restart right after a stop takes the port back at once, with the stopped server's
// connections still winding down.
TEST(DataServerTest, AStoppedServersPortIsTakenAgainAtOnce) {
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("nimbrel-restart-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    DataServer server(folder, NIMBREL_DATA_SERVER_CERTIFICATE, NIMBREL_DATA_SERVER_KEY);
    server.SetLogging(false);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    const int port = server.Port();
    std::shared_ptr<HttpRequest> request =
        HttpRequest::GetText(server.BaseUrl() + "/none", TestDataServer::Options());
    for (int wait = 0; wait < 2000 && !request->Poll(); ++wait) SleepMilliseconds(5);
    ASSERT_TRUE(request->Poll());
    server.Stop();
    EXPECT_TRUE(server.Start("127.0.0.1", port));
    server.Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
