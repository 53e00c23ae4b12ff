#include "platform/terminal/cursor.h"

#include <charconv>

void appendDecimal(std::string& out, long number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, result.ptr);
}

void appendCursorMove(std::string& out, int row, int column) {
    out += "\x1b[";
    appendDecimal(out, row + 1);
    out += ';';
    appendDecimal(out, column + 1);
    out += 'H';
}
