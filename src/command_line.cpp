#include "command_line.h"

#include <string_view>

namespace {

const char* const kUsage =
    "Usage: zorvane [--help | --version] [--replay FILE] [--record FILE]\n"
    "Breeds pictures from random expressions of X and Y. Nine pictures are shown at a time,\n"
    "in a keypad grid (7 8 9 / 4 5 6 / 1 2 3); pick one and breed eight mutants around it,\n"
    "or let it evolve until a key is pressed. Runs in a window, in a terminal, or from piped keys.\n"
    "\n"
    "Text mode:     1-9 select, D print the tree, G graphics, O options, W write the tree file,\n"
    "               N new trees, M mutate or breed, R reseed, Q quit\n"
    "Graphics mode: P grid, D full picture, A evolve until a key, W export picture and tree,\n"
    "               T text mode, and 1-9, M, N, R, Q as in text mode\n"
    "To breed: O U G (mutation type breed: generate eight mutants), then M.\n"
    "\n"
    "Sessions: --record FILE keeps the session's journal in FILE as it goes; --replay FILE\n"
    "replays a journal at once and goes on from where it ended; both together record on\n"
    "into a new journal that begins with the old one.\n"
    "\n"
    "Environment: ZORVANE_DISPLAY=terminal|window chooses the display;\n"
    "ZORVANE_TERMINAL_GRAPHICS=sixel|kitty|blocks how a terminal shows pictures.\n"
    "Other arguments are ignored. The manual: man 6 zorvane.\n";

}  // namespace

std::optional<std::string> informationAskedFor(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") return kUsage;
        if (argument == "--version") return "zorvane " ZORVANE_VERSION "\n";
    }
    return std::nullopt;
}

SessionFiles sessionFilesAskedFor(int argc, const char* const* argv, std::string& error) {
    SessionFiles files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "--record" && argument != "--replay") continue;
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            error = std::string(argument) + " needs a file name";
            return files;
        }
        (argument == "--record" ? files.record : files.replay) = argv[++i];
    }
    return files;
}
