#include "platform/files.h"

#include "core/decimal.h"

OutputFile::~OutputFile() = default;
FileSystem::~FileSystem() = default;

void OutputFile::writeByte(std::uint8_t byte) {
    const char c = static_cast<char>(byte);
    write(std::string_view(&c, 1));
}

void OutputFile::writeNumber(std::int32_t number) {
    std::string digits;
    appendDecimal(digits, number);
    write(digits);
}

void OutputFile::endLine() {
    write("\n");
    flush();
}
