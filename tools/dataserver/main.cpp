// The loopback data server of `make run`: serves the build's data folder over HTTPS with the build's own
// certificate until it is stopped (SIGINT or SIGTERM). Exit status 2 means the port was taken; with
// --ready-file the file is created once the port is bound, so a script knows when it may start the simulator.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "dataserver/DataServer.h"

namespace {
constexpr int EXIT_PORT_TAKEN = 2;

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
    std::string readyFile;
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
        else if (std::strcmp(argv[i], "--ready-file") == 0)
            readyFile = argv[i + 1];
    }
    // Lets a script name the address in its own messages without knowing the build's settings.
    if (argc == 2 && std::strcmp(argv[1], "--address") == 0) {
        std::cout << host << ":" << port << "\n";
        return 0;
    }
    nimbrel::tools::DataServer server(folder, certificate, key);
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    auto announce = [&readyFile] {
        if (!readyFile.empty()) std::ofstream(readyFile, std::ios::trunc) << "listening\n";
    };
    switch (server.Run(host, port, announce)) {
        case nimbrel::tools::DataServer::RunResult::STOPPED:
            return 0;
        case nimbrel::tools::DataServer::RunResult::PORT_TAKEN:
            return EXIT_PORT_TAKEN;
        case nimbrel::tools::DataServer::RunResult::FAILED:
            return 1;
    }
    return 1;
}
