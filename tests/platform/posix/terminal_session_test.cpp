// A signal that ends the program while it writes a file, on a pseudo-terminal in raw mode and on the
// alternate screen: the terminal is put back once (main screen, cursor, settings) and the temporary
// file is removed, whichever signal it is.

#include "platform/posix/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/posix/temporary_file.h"
#include "temp_folder.h"

namespace {

// Everything the terminal has been sent so far.
std::string drain(int master) {
    std::string bytes;
    char chunk[4096];
    for (ssize_t n; (n = ::read(master, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
    return bytes;
}

std::size_t count(const std::string& haystack, const std::string& needle) {
    std::size_t found = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++found;
    return found;
}

}  // namespace

TEST(TerminalSession, ASignalDuringAWriteRestoresTheTerminalOnceAndRemovesTheTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM};
    for (const int number : signals) {
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0) << std::strerror(errno);
        termios before{};
        ASSERT_EQ(tcgetattr(slave, &before), 0);
        ASSERT_NE(before.c_lflag & ICANON, 0u);
        TempFolder folder;
        EXPECT_EXIT(
            {
                ::dup2(slave, STDIN_FILENO);
                ::dup2(slave, STDOUT_FILENO);
                terminal::start();
                terminal::setAlternateScreen(true);
                TemporaryFile file(folder.file("OutPut.tga"));
                file.write(std::string(100000, 'x'));
                termios raw{};
                tcgetattr(STDIN_FILENO, &raw);
                if ((raw.c_lflag & ICANON) != 0 || std::filesystem::is_empty(folder.path)) std::_Exit(3);
                std::raise(number);
                std::_Exit(4);
            },
            ::testing::KilledBySignal(number), "")
            << strsignal(number);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        const std::string shown = drain(master);
        termios after{};
        ASSERT_EQ(tcgetattr(slave, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << strsignal(number) << ": the settings are not as before";
        EXPECT_EQ(after.c_iflag, before.c_iflag) << strsignal(number);
        EXPECT_EQ(count(shown, "\x1b[?1049h"), 1u) << strsignal(number);
        EXPECT_EQ(count(shown, "\x1b[?1049l"), 1u) << strsignal(number) << ": not back on the main screen once";
        EXPECT_LT(shown.rfind("\x1b[?1049h"), shown.rfind("\x1b[?25h")) << strsignal(number) << ": cursor not shown";
        EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << strsignal(number) << ": the temporary file is left";
        ::close(master);
        ::close(slave);
    }
}
