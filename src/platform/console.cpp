#include "platform/console.h"

#include <charconv>

Console::~Console() = default;

void Console::writeNumber(std::int32_t number) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    write(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void Console::writeCharacter(char character) { write(std::string_view(&character, 1)); }

void Console::endLine() {
    write("\n");
    flush();
}
