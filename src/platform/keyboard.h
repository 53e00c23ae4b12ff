#pragma once

#include <cstdint>
#include <string>

// Keys as one-byte codes, as a PC keyboard delivers them: a key without a character arrives as 0
// followed by its scan code. The same source also reads the one typed word of the file-name prompt.
class Keyboard {
public:
    virtual ~Keyboard();
    virtual std::uint8_t waitKey() = 0;  // Blocks; no echo.
    virtual bool keyWaiting() = 0;       // Never blocks, takes nothing.

    // Flushes nothing itself (the caller flushes the console first). Skips white space and empty
    // lines, takes one word of at most maxLength characters and leaves the rest of the typed line
    // pending for the next call; it never reaches the key reads. Empty at the end of input.
    virtual std::string readWord(std::size_t maxLength) = 0;
};

// The key that the end of input reads as: every prompt and every drawing takes it to the normal
// shutdown.
inline constexpr std::uint8_t kEndOfInputKey = 'q';
