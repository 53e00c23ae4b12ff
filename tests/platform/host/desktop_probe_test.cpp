#include "platform/host/desktop_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "temp_folder.h"

TEST(DesktopProbe, WhereEachFormOfDisplayListens) {
    using Kind = XEndpoint::Kind;
    struct Case {
        const char* display;
        Kind kind;
        const char* host;
        int number;
    };
    const Case cases[] = {
        {":0", Kind::local, "", 0},
        {":12.1", Kind::local, "", 12},
        {"unix:3", Kind::local, "", 3},
        {"box/unix:4.0", Kind::local, "", 4},
        {"localhost:10.0", Kind::tcp, "localhost", 10},
        {"192.168.1.5:2", Kind::tcp, "192.168.1.5", 2},
        {"[::1]:7", Kind::tcp, "::1", 7},
        {"node::0", Kind::unknown, "", 0},
        {"/tmp/launch-ab/org.x:0", Kind::unknown, "", 0},
        {"", Kind::invalid, "", 0},
        {"0", Kind::invalid, "", 0},
        {":", Kind::invalid, "", 0},
        {":x", Kind::invalid, "", 0},
        {":1x", Kind::invalid, "", 0},
        {":-1", Kind::invalid, "", 0},
    };
    for (const Case& c : cases) {
        const XEndpoint endpoint = xEndpoint(c.display);
        EXPECT_EQ(endpoint.kind, c.kind) << c.display;
        if (endpoint.kind == Kind::invalid) continue;
        EXPECT_EQ(endpoint.host, c.host) << c.display;
        EXPECT_EQ(endpoint.number, c.number) << c.display;
    }
}

TEST(DesktopProbe, TheWaylandSocketIsUnderTheRuntimeFolderUnlessAPathIsGiven) {
    EXPECT_EQ(waylandSocketPath("wayland-0", "/run/user/1000"), "/run/user/1000/wayland-0");
    EXPECT_EQ(waylandSocketPath("/run/other/wayland-1", "/run/user/1000"), "/run/other/wayland-1");
    EXPECT_EQ(waylandSocketPath("/run/other/wayland-1", ""), "/run/other/wayland-1");
    EXPECT_EQ(waylandSocketPath("wayland-0", ""), "");
    EXPECT_EQ(waylandSocketPath("", "/run/user/1000"), "");
}

namespace {
// A listening socket at the path; with a leading '@', in the abstract namespace.
int listenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    if (path.front() == '@') address.sun_path[0] = '\0';
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) return -1;
    return fd;
}

// A listening TCP socket on the loopback address; its port goes to `port`.
int listenOnLoopback(int& port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// The same on the given port.
int listenOnLoopbackAt(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        return -1;
    }
    return fd;
}
}  // namespace

// A server that is there answers; a socket file left behind by one that has gone, or no file, does
// not. The same for a Wayland display named under a runtime folder.
TEST(DesktopProbe, OnlyASocketWithAServerBehindItAnswers) {
    TempFolder folder;
    const std::string live = folder.file("live"), stale = folder.file("stale"), runtime = folder.path.string();
    const int server = listenAt(live);
    ASSERT_GE(server, 0);
    const int gone = listenAt(stale);
    ASSERT_GE(gone, 0);
    close(gone);

    EXPECT_TRUE(unixSocketAnswers(live));
    EXPECT_FALSE(unixSocketAnswers(stale));
    EXPECT_FALSE(unixSocketAnswers(folder.file("missing")));
    EXPECT_TRUE(desktopAnswers("", "live", runtime));
    EXPECT_FALSE(desktopAnswers("", "stale", runtime));
    EXPECT_FALSE(desktopAnswers("", "live", ""));
    EXPECT_FALSE(desktopAnswers("not a display", "", ""));
    EXPECT_TRUE(desktopAnswers("node::0", "", "")) << "a form the X library may know is left to it";
    close(server);
    EXPECT_FALSE(unixSocketAnswers(live)) << "its server has gone";
}

// An X server on a local display is found on its abstract socket (as the X library looks first),
// and one on TCP at its port; a port that nobody listens on is refused at once.
TEST(DesktopProbe, AnXServerAnswersOnItsLocalSocketOrItsTcpPort) {
    const int number = 6000 + static_cast<int>(getpid() % 3000);
    const std::string name = std::to_string(number), display = ":" + name;
    EXPECT_FALSE(desktopAnswers(display, "", "")) << "display " << number << " is taken on this machine";
    const int server = listenAt("@/tmp/.X11-unix/X" + name);
    ASSERT_GE(server, 0);
    EXPECT_TRUE(desktopAnswers(display, "", ""));
    EXPECT_TRUE(desktopAnswers("unix:" + name + ".0", "", ""));
    EXPECT_FALSE(desktopAnswers("127.0.0.1:" + name, "", "")) << "TCP is not the local socket";
    close(server);
    EXPECT_FALSE(desktopAnswers(display, "", ""));

    int port = 0;
    const int tcpServer = listenOnLoopback(port);
    ASSERT_GE(tcpServer, 0);
    EXPECT_TRUE(tcpPortAnswers("127.0.0.1", port));
    EXPECT_TRUE(port < 6000 || desktopAnswers("127.0.0.1:" + std::to_string(port - 6000), "", ""));
    close(tcpServer);
    EXPECT_FALSE(tcpPortAnswers("127.0.0.1", port));
}

// Each form of DISPLAY against a server on the local socket, on the TCP port, on both or on
// neither: `:n` and `unix:n` are answered by the local socket alone, `host:n` by the port alone.
TEST(DesktopProbe, EachFormIsAskedOnlyWhereItListens) {
    int port = 0;
    const int probe = listenOnLoopback(port);
    ASSERT_GE(probe, 0);
    close(probe);
    ASSERT_GE(port, 6000) << "the loopback gave a port below the X range";
    const std::string name = std::to_string(port - 6000);
    const struct Case {
        std::string display;
        bool onSocket, onPort, answers;
    } cases[] = {
        {":" + name, true, false, true},
        {":" + name, false, true, false},
        {":" + name + ".0", true, true, true},
        {"unix:" + name, false, true, false},
        {"127.0.0.1:" + name, false, true, true},
        {"127.0.0.1:" + name, true, false, false},
        {"localhost:" + name + ".0", false, true, true},
        {":" + name, false, false, false},
        {"127.0.0.1:" + name, false, false, false},
    };
    for (const Case& c : cases) {
        const int socketServer = c.onSocket ? listenAt("@/tmp/.X11-unix/X" + name) : -1;
        const int portServer = c.onPort ? listenOnLoopbackAt(port) : -1;
        ASSERT_TRUE(!c.onSocket || socketServer >= 0) << c.display;
        ASSERT_TRUE(!c.onPort || portServer >= 0) << c.display << ": port " << port << " was taken meanwhile";
        EXPECT_EQ(desktopAnswers(c.display, "", ""), c.answers)
            << c.display << (c.onSocket ? ", a local socket" : "") << (c.onPort ? ", a TCP port" : "");
        if (socketServer >= 0) close(socketServer);
        if (portServer >= 0) close(portServer);
    }
}
