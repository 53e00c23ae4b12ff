#include "platform/host/desktop_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A connection over the network waits at most this long: a host that neither accepts nor refuses
// is taken as no desktop.
constexpr int kConnectTimeoutMs = 250;

constexpr int kXTcpBasePort = 6000;

bool parseNumber(std::string_view text, int& number) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 0 && number < 60000;
}

// Connects a socket without blocking for longer than the timeout.
bool connects(int fd, const sockaddr* address, socklen_t length) {
    if (connect(fd, address, length) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd waiting{fd, POLLOUT, 0};
    if (poll(&waiting, 1, kConnectTimeoutMs) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace

XEndpoint xEndpoint(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return {};
    std::string_view host = display.substr(0, colon);
    std::string_view rest = display.substr(colon + 1);
    rest = rest.substr(0, rest.find('.'));  // The screen number does not matter.
    XEndpoint endpoint;
    if (!parseNumber(rest, endpoint.number)) return {};
    if (host.ends_with(':') || host.starts_with('/')) {
        endpoint.kind = XEndpoint::Kind::unknown;
    } else if (host.empty() || host == "unix" || host.ends_with("/unix")) {
        endpoint.kind = XEndpoint::Kind::local;
    } else {
        if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        endpoint.kind = XEndpoint::Kind::tcp;
        endpoint.host = host;
    }
    return endpoint;
}

std::string waylandSocketPath(std::string_view waylandDisplay, std::string_view runtimeFolder) {
    if (waylandDisplay.empty()) return {};
    if (waylandDisplay.front() == '/') return std::string(waylandDisplay);
    if (runtimeFolder.empty()) return {};
    return std::string(runtimeFolder) + "/" + std::string(waylandDisplay);
}

bool unixSocketAnswers(std::string_view path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    if (path.front() == '@') address.sun_path[0] = '\0';
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return answered;
}

bool tcpPortAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool answered = false;
    for (const addrinfo* at = found; at != nullptr && !answered; at = at->ai_next) {
        const int fd = socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) continue;
        answered = connects(fd, at->ai_addr, at->ai_addrlen);
        close(fd);
    }
    freeaddrinfo(found);
    return answered;
}

bool desktopAnswers(std::string_view display, std::string_view waylandDisplay, std::string_view runtimeFolder) {
    const std::string wayland = waylandSocketPath(waylandDisplay, runtimeFolder);
    if (!wayland.empty() && unixSocketAnswers(wayland)) return true;
    if (display.empty()) return false;
    const XEndpoint x = xEndpoint(display);
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(x.number);
    switch (x.kind) {
        case XEndpoint::Kind::local: return unixSocketAnswers("@" + socketPath) || unixSocketAnswers(socketPath);
        case XEndpoint::Kind::tcp: return tcpPortAnswers(x.host, kXTcpBasePort + x.number);
        case XEndpoint::Kind::unknown: return true;
        case XEndpoint::Kind::invalid: return false;
    }
    return false;
}
