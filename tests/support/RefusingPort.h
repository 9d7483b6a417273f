#pragma once
// A loopback address where nobody answers: a port bound for as long as this lives but never listened on, so
// every connection is refused at once and no other program can take the port meanwhile.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace nimbrel::testing {

class RefusingPort {
public:
    RefusingPort() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        Bound = _socket >= 0 && ::bind(_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        Port = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (_socket >= 0) ::close(_socket);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(const std::string& relative) const {
        return "https://127.0.0.1:" + std::to_string(Port) + "/" + relative;
    }

    bool Bound = false;
    int Port = 0;

private:
    int _socket = -1;
};

}  // namespace nimbrel::testing
