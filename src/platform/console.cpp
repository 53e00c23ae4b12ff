#include "platform/console.h"

#include "core/decimal.h"

Console::~Console() = default;

void Console::writeNumber(std::int32_t number) {
    std::string digits;
    appendDecimal(digits, number);
    write(digits);
}

void Console::writeCharacter(char character) { write(std::string_view(&character, 1)); }

void Console::endLine() {
    write("\n");
    flush();
}
