#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/decimal.h"

// Text output on standard output. Text reaches the screen in the order in which it is written; a
// line end also flushes.
class Console {
public:
    virtual ~Console() = default;
    virtual void write(std::string_view text) = 0;
    virtual void flush() = 0;

    // Signed decimal.
    void writeNumber(std::int32_t number) {
        std::string digits;
        appendDecimal(digits, number);
        write(digits);
    }
    // One character, as a formatted "%c" print does.
    void writeCharacter(char character) { write(std::string_view(&character, 1)); }
    // "\n", then flush.
    void endLine() {
        write("\n");
        flush();
    }
};
