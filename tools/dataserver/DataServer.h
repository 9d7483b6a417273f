#pragma once
// The loopback HTTPS server that publishes the simulator data: it serves the files of one folder (the packed
// data, and whatever else is put there for the simulator to fetch) under their paths in that folder. Nothing
// else is answered; a path outside the folder or a missing file is a 404.
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace nimbrel::tools {

class DataServer {
public:
    DataServer(std::string folder, std::string certificateFile, std::string keyFile);
    ~DataServer();
    DataServer(const DataServer&) = delete;
    DataServer& operator=(const DataServer&) = delete;

    enum class RunResult { STOPPED, FAILED, PORT_TAKEN };

    // Listens on its own thread; port 0 takes any free port. False (with a line on stderr) when the
    // certificate does not load or the port cannot be bound. The port is held exclusively: while another
    // server listens on it, a second one does not start.
    bool Start(const std::string& host, int port);
    void Stop();
    int Port() const { return _port; }
    // One line per request on stderr (on by default); call before Start.
    void SetLogging(bool enabled) { _logging = enabled; }
    // "https://<host>:<port>"
    std::string BaseUrl() const;
    // Serves from the calling thread until Stop() is called from another one (the command-line tool);
    // `onListening` runs once the port is bound.
    RunResult Run(const std::string& host, int port, const std::function<void()>& onListening = {});

private:
    bool Prepare();

    std::string _folder;
    std::string _certificateFile;
    std::string _keyFile;
    std::string _host;
    int _port = 0;
    bool _logging = true;
    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
};

}  // namespace nimbrel::tools
