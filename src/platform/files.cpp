#include "platform/files.h"

#include <charconv>

OutputFile::~OutputFile() = default;
FileSystem::~FileSystem() = default;

void OutputFile::writeByte(std::uint8_t byte) {
    const char c = static_cast<char>(byte);
    write(std::string_view(&c, 1));
}

void OutputFile::writeNumber(std::int32_t number) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    write(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void OutputFile::endLine() {
    write("\n");
    flush();
}
