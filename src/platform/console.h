#pragma once

#include <cstdint>
#include <string_view>

// Text output on standard output. Text reaches the screen in the order in which it is written; a
// line end also flushes.
class Console {
public:
    virtual ~Console();
    virtual void write(std::string_view text) = 0;
    virtual void flush() = 0;

    void writeNumber(std::int32_t number);  // Signed decimal.
    void writeCharacter(char character);    // One character, as a formatted "%c" print does.
    void endLine();                         // "\n", then flush.
};
