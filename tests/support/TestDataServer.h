#pragma once
// A data server of the tests' own: the build's HTTPS server on a free loopback port, serving a private folder
// that the test fills, and the CA file that makes the simulator trust it.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "dataserver/DataServer.h"
#include "engine/net/HttpRequest.h"

namespace nimbrel::testing {

class TestDataServer {
public:
    TestDataServer() {
        std::random_device rd;
        _folder = std::filesystem::temp_directory_path() / ("nimbrel-served-" + std::to_string(rd()));
        std::filesystem::create_directories(_folder);
        _server = std::make_unique<tools::DataServer>(_folder.string(), NIMBREL_DATA_SERVER_CERTIFICATE,
                                                      NIMBREL_DATA_SERVER_KEY);
        _server->SetLogging(false);
        Started = _server->Start("127.0.0.1", 0);
    }
    ~TestDataServer() {
        _server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    TestDataServer(const TestDataServer&) = delete;
    TestDataServer& operator=(const TestDataServer&) = delete;

    void Put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = _folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void Remove(const std::string& relative) const {
        std::error_code ignored;
        std::filesystem::remove(_folder / relative, ignored);
    }
    std::string Path(const std::string& relative) const { return (_folder / relative).string(); }
    std::string Url(const std::string& relative) const { return _server->BaseUrl() + "/" + relative; }

    // Trusts the test server only; fails fast so a broken case never stalls the suite.
    static HttpRequestOptions Options() {
        HttpRequestOptions options;
        options.CertificateAuthorityFile = NIMBREL_DATA_SERVER_CERTIFICATE;
        options.ConnectTimeoutSeconds = 5;
        options.LowSpeedBytesPerSecond = 1;
        options.LowSpeedSeconds = 5;
        options.TotalTimeoutSeconds = 20;
        options.MaxBodyBytes = 64LL * 1024 * 1024;
        return options;
    }

    bool Started = false;

private:
    std::filesystem::path _folder;
    std::unique_ptr<tools::DataServer> _server;
};

}  // namespace nimbrel::testing
