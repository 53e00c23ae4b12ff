#pragma once

#include <string>
#include <string_view>

// Whether a desktop that the environment names is really there, asked before the window module is
// loaded: loading SDL and the libraries beneath it, only for it to find no server, costs several
// times a whole start. The answer comes from connecting to the server's socket, which a server that
// has gone leaves behind or takes with it, and which costs next to nothing.

// Where the X server of a DISPLAY value is asked for: `:n` and `unix:n` on the local socket for
// display n only (no name is looked up and no TCP port tried, which a desktop's own display never
// needs), `host:n` on TCP port 6000 + n. Forms the program does not know (DECnet's `host::n`, a
// socket path) are `unknown`, to be left to the X library.
struct XEndpoint {
    enum class Kind { local, tcp, unknown, invalid } kind = Kind::invalid;
    std::string host;  // For tcp: the host name or address, without brackets.
    int number = 0;    // The display number.
};
XEndpoint xEndpoint(std::string_view display);

// The socket of a Wayland display: WAYLAND_DISPLAY itself when it is a path, else under the
// runtime folder; empty when there is none to look at.
std::string waylandSocketPath(std::string_view waylandDisplay, std::string_view runtimeFolder);

// Whether something accepts connections on the socket at this path (with a leading '@', in the
// abstract namespace), or at host:port over TCP.
bool unixSocketAnswers(std::string_view path);
bool tcpPortAnswers(const std::string& host, int port);

// Whether the display named by DISPLAY, or the one named by WAYLAND_DISPLAY under XDG_RUNTIME_DIR,
// answers. Empty values name nothing.
bool desktopAnswers(std::string_view display, std::string_view waylandDisplay, std::string_view runtimeFolder);
