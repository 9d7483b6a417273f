/*
 * Serves one folder over HTTPS, either on a background thread (Start) or on the calling thread
 * (Run). Both go through Prepare, which builds a new server and configures it before the port is
 * bound. The thread uses the server through a raw pointer, so Stop must join it before the server
 * is freed, and the destructor relies on the same order.
 */
#include "dataserver/DataServer.h"

#include <httplib.h>

#include <iostream>

namespace nimbrel::tools {
namespace {
// A client that stops talking is dropped instead of holding a worker.
constexpr time_t READ_TIMEOUT_SECONDS = 10;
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
    _server->set_read_timeout(READ_TIMEOUT_SECONDS);
    // The logging flag is read only here, so a later change takes effect with the next Start or
    // Run.
    if (_logging)
        _server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::cerr << "nimbrel data server: " << request.method << " " << request.path << " -> "
                      << response.status << "\n";
        });
    return true;
}

bool DataServer::Start(const std::string& host, int port) {
    // Ends an earlier run first, since assigning to a thread that is still joinable would
    // terminate the process.
    Stop();
    if (!Prepare()) return false;
    _host = host;
    // Port 0 stores the port the system picked, and a failed bind stores -1. Binding on the
    // calling thread lets Start report the failure and makes the port known before it returns.
    _port = port == 0 ? _server->bind_to_any_port(host) : (_server->bind_to_port(host, port) ? port : -1);
    if (_port <= 0) {
        std::cerr << "nimbrel data server: cannot listen on " << host << ":" << port << "\n";
        _server.reset();
        return false;
    }
    _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
    return true;
}

bool DataServer::Run(const std::string& host, int port) {
    if (!Prepare()) return false;
    _host = host;
    _port = port;
    if (!_server->bind_to_port(host, port)) {
        std::cerr << "nimbrel data server: cannot listen on " << host << ":" << port << "\n";
        return false;
    }
    std::cerr << "nimbrel data server: serving '" << _folder << "' at " << BaseUrl() << "\n";
    return _server->listen_after_bind();
}

// Does nothing when no server or thread exists, so repeated calls are harmless.
void DataServer::Stop() {
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

std::string DataServer::BaseUrl() const {
    return "https://" + _host + ":" + std::to_string(_port);
}

}  // namespace nimbrel::tools
