#include "platform/line_editor.h"

namespace {
constexpr int kEnter = 13;
constexpr int kLineFeed = 10;
constexpr int kBackspace = 8;

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::optional<std::string> readEditedLine(const std::function<std::optional<Key>()>& nextKey, Console& echo) {
    std::string line;
    for (;;) {
        const std::optional<Key> typed = nextKey();
        if (!typed) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        const int key = typed->character;
        if (key == 0) continue;  // A cursor or function key: not part of a name.
        if (key == kEnter || key == kLineFeed) {
            echo.endLine();
            return line;
        }
        if (key == kBackspace) {
            while (!line.empty() && isContinuationByte(line.back())) line.pop_back();
            if (!line.empty()) {
                line.pop_back();
                echo.write("\b \b");
                echo.flush();
            }
            continue;
        }
        if (key < 32 || key == 127 || line.size() >= kMaxLineLength) continue;
        line.push_back(static_cast<char>(key));
        echo.writeCharacter(static_cast<char>(key));
        echo.flush();
    }
}

std::optional<std::string> readRawLine(const std::function<int()>& nextCode) {
    std::string line;
    for (;;) {
        const int key = nextCode();
        if (key < 0) return line.empty() ? std::nullopt : std::optional<std::string>(line);
        if (key == kLineFeed) return line;
        if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(key));
    }
}
