#include "platform/terminal/cursor.h"

#include "core/decimal.h"

void appendCursorMove(std::string& out, int row, int column) {
    out += "\x1b[";
    appendDecimal(out, row + 1);
    out += ';';
    appendDecimal(out, column + 1);
    out += 'H';
}
