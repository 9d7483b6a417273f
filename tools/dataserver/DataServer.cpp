#include "dataserver/DataServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <iostream>

namespace nimbrel::tools {
namespace {
// A client that stops talking is dropped instead of holding a worker.
constexpr time_t READ_TIMEOUT_SECONDS = 10;
// How long a stop waits for the listening thread to get going.
constexpr int START_WAIT_MS = 2000;

// The library's default adds SO_REUSEPORT, with which a second server on the port starts too and the kernel
// splits the connections between the two. SO_REUSEADDR alone still lets a quick restart take the port over
// from connections in TIME_WAIT, but never from a server that listens.
void ExclusivePortOptions(int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

void ReportPortTaken(const std::string& host, int port) {
    std::cerr << "nimbrel data server: cannot listen on " << host << ":" << port
              << ": the port is taken, perhaps by a data server of another build or another `make run`.\n"
              << "  See what holds it with: ss -ltnp 'sport = :" << port << "'\n"
              << "  and stop that program (kill <pid>), then start again.\n";
}
}  // namespace

DataServer::DataServer(std::string folder, std::string certificateFile, std::string keyFile)
    : _folder(std::move(folder)),
      _certificateFile(std::move(certificateFile)),
      _keyFile(std::move(keyFile)) {}

DataServer::~DataServer() {
    Stop();
}

bool DataServer::Prepare() {
    _server = std::make_unique<httplib::SSLServer>(_certificateFile.c_str(), _keyFile.c_str());
    if (!_server->is_valid()) {
        std::cerr << "nimbrel data server: the certificate '" << _certificateFile << "' or its key '"
                  << _keyFile << "' does not load\n";
        return false;
    }
    if (!_server->set_mount_point("/", _folder)) {
        std::cerr << "nimbrel data server: the folder '" << _folder << "' does not exist\n";
        return false;
    }
    _server->set_socket_options(ExclusivePortOptions);
    _server->set_read_timeout(READ_TIMEOUT_SECONDS);
    if (_logging)
        _server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::cerr << "nimbrel data server: " << request.method << " " << request.path << " -> "
                      << response.status << "\n";
        });
    return true;
}

bool DataServer::Start(const std::string& host, int port) {
    Stop();
    if (!Prepare()) return false;
    _host = host;
    _port = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
    if (_port <= 0) {
        ReportPortTaken(host, port);
        _server.reset();
        return false;
    }
    _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
    return true;
}

DataServer::RunResult DataServer::Run(const std::string& host, int port,
                                      const std::function<void()>& onListening) {
    if (!Prepare()) return RunResult::FAILED;
    _host = host;
    _port = port;
    if (!_server->bind_to_port(host, port)) {
        ReportPortTaken(host, port);
        return RunResult::PORT_TAKEN;
    }
    std::cerr << "nimbrel data server: serving '" << _folder << "' at " << BaseUrl() << "\n";
    if (onListening) onListening();
    return _server->listen_after_bind() ? RunResult::STOPPED : RunResult::FAILED;
}

void DataServer::Stop() {
    // A stop asked for before the listening thread got going would be missed, and the thread would then
    // accept for ever.
    for (int wait = 0; _server && _thread.joinable() && !_server->is_running() && wait < START_WAIT_MS;
         ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

std::string DataServer::BaseUrl() const {
    return "https://" + _host + ":" + std::to_string(_port);
}

}  // namespace nimbrel::tools
