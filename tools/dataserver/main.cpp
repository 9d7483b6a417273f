// The loopback data server of `make run`: serves the build's data folder over HTTPS with the build's own
// certificate until it is stopped (SIGINT or SIGTERM).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dataserver/DataServer.h"

namespace {
// The server holds nothing that needs saving, so a stop signal ends the process at once.
void StopOnSignal(int) {
    std::_Exit(0);
}
}  // namespace

int main(int argc, char** argv) {
    std::string folder = NIMBREL_DATA_SERVER_FOLDER;
    std::string certificate = NIMBREL_DATA_SERVER_CERTIFICATE;
    std::string key = NIMBREL_DATA_SERVER_KEY;
    std::string host = "127.0.0.1";
    int port = NIMBREL_DATA_SERVER_PORT;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--folder") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--cert") == 0)
            certificate = argv[i + 1];
        else if (std::strcmp(argv[i], "--key") == 0)
            key = argv[i + 1];
        else if (std::strcmp(argv[i], "--host") == 0)
            host = argv[i + 1];
        else if (std::strcmp(argv[i], "--port") == 0)
            port = std::atoi(argv[i + 1]);
    }
    nimbrel::tools::DataServer server(folder, certificate, key);
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    return server.Run(host, port) ? 0 : 1;
}
