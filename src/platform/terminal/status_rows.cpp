#include "platform/terminal/status_rows.h"

#include <algorithm>

namespace {

constexpr const char* kSaveCursor =
    "\x1b"
    "7";
constexpr const char* kRestoreCursor =
    "\x1b"
    "8";

std::string moveTo(int row) { return "\x1b[" + std::to_string(row) + ";1H"; }

std::string printable(const std::string& text) {
    std::string shown = text;
    for (char& c : shown) {
        if (c < ' ' || c > '~') c = '?';
    }
    return shown;
}

}  // namespace

int textStatusRows(int rows) {
    if (rows >= kMinConsoleRows + 2) return 2;
    return rows >= 3 ? 1 : 0;
}

// A scroll region moves the cursor to the top left; the cursor is saved and restored around each.
// Index (ESC D) moves down and scrolls at the bottom without moving to the left margin.
std::string keepStatusRows(int rows, int statusRows) {
    if (statusRows <= 0) return {};
    std::string out = wholeScreenRegion();
    for (int i = 0; i < statusRows; ++i)
        out +=
            "\x1b"
            "D";
    out += "\x1b[" + std::to_string(statusRows) + "A";
    return out + withCursorKept("\x1b[1;" + std::to_string(rows - statusRows) + "r");
}

std::string giveStatusRowsBack(int rows, int statusRows) {
    if (statusRows <= 0) return {};
    std::string out = "\x1b[r";
    for (int row = rows - statusRows + 1; row <= rows; ++row) out += moveTo(row) + "\x1b[2K";
    return withCursorKept(out);
}

std::string wholeScreenRegion() { return withCursorKept("\x1b[r"); }

std::string statusRowsBytes(const std::vector<std::string>& lines, int rows, int columns, int statusRows) {
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const int blankRows = statusRows - static_cast<int>(lines.size());
    std::string out;
    for (int i = 0; i < statusRows; ++i) {
        const int row = rows - statusRows + 1 + i;
        if (i < blankRows) {
            out += moveTo(row) + "\x1b[0m\x1b[2K";
            continue;
        }
        std::string text = printable(lines[static_cast<std::size_t>(i - blankRows)]);
        text.resize(width, ' ');
        out += moveTo(row) + "\x1b[0;7m" + text + "\x1b[0m";
    }
    return out;
}

std::string withCursorKept(const std::string& bytes) { return kSaveCursor + bytes + kRestoreCursor; }
