#pragma once

#include <cstdint>

class KeptStatusLine;

// Shows the video adapter's memory to the user. The adapter tells it of mode changes; the keyboard
// asks it to present before every wait for a key and whenever the keyboard is polled while drawing.
class Display {
public:
    virtual ~Display();
    virtual void modeSet(std::int32_t mode) = 0;
    // urgent: the program is about to wait for a key, so what is on screen must be current.
    // Otherwise a display may skip the call to keep its rate of presenting down.
    virtual void present(bool urgent) = 0;
    // Puts the user's screen back as it was (main screen, cursor shown); also safe to call twice.
    virtual void close() = 0;
    // From now on shows this status line outside the picture and never in video memory, where the
    // display has room for one (the terminal in graphics mode only, since its text mode is the
    // terminal's own screen); a display without room ignores it.
    virtual void showStatus(const KeptStatusLine& line) { (void)line; }
};

// The display for runs whose output is no terminal: the adapter still holds every pixel.
class NullDisplay final : public Display {
public:
    void modeSet(std::int32_t) override {}
    void present(bool) override {}
    void close() override {}
};
