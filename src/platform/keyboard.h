#pragma once

#include <cstdint>
#include <string>

// Keys as one-byte codes, as a PC keyboard delivers them: a key without a character arrives as 0
// followed by its scan code. The same source also reads the one typed word of the file-name prompt.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual std::uint8_t waitKey() = 0;  // Blocks; no echo.
    virtual bool keyWaiting() = 0;       // Never blocks, takes nothing.

    // The test that the automatic loop makes between generations. Where someone watches a display,
    // the keyboard first shows the finished picture and keeps it in sight for a short dwell chosen by
    // the platform, waiting for a key all the while, so that the user can see each generation and
    // one key press ends the loop at once. Without a display it is keyWaiting and does not wait.
    virtual bool keyWaitingAfterDwell() { return keyWaiting(); }

    // Flushes nothing itself (the caller flushes the console first). Skips white space and empty
    // lines, takes one word of at most maxLength characters and leaves the rest of the typed line
    // pending for the next call; it never reaches the key reads. Empty at the end of input.
    virtual std::string readWord(std::size_t maxLength) = 0;

    // Whether the latest answer came from the end of input rather than from a key: a session's
    // journal stops before it, so that a replay hands the program over where the input ended.
    virtual bool answeredFromEndOfInput() const { return false; }
};

// The key that the end of input reads as: every prompt and every drawing takes it to the normal
// shutdown.
inline constexpr std::uint8_t kEndOfInputKey = 'q';
