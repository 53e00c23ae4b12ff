#include "platform/text_screen.h"

TextScreen::TextScreen() { rows.fill(std::string(kColumns, ' ')); }

void TextScreen::newLine() {
    column = 0;
    if (cursorAt + 1 < kRows) {
        ++cursorAt;
        return;
    }
    for (int r = 1; r < kRows; ++r)
        rows[static_cast<std::size_t>(r - 1)] = std::move(rows[static_cast<std::size_t>(r)]);
    rows[kRows - 1] = std::string(kColumns, ' ');
}

void TextScreen::write(std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\n': newLine(); break;
            case '\r': column = 0; break;
            case '\b':
                if (column > 0) --column;
                break;
            default:
                if (column == kColumns) newLine();
                rows[static_cast<std::size_t>(cursorAt)][static_cast<std::size_t>(column++)] = c;
                break;
        }
    }
    ++changes;
}
