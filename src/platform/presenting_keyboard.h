#pragma once

#include "platform/display.h"
#include "platform/keyboard.h"

// Gives the display its chances to present: before every wait for a key, so the user sees the
// finished picture, and at every poll, which drawing makes every few rows.
class PresentingKeyboard final : public Keyboard {
public:
    PresentingKeyboard(Keyboard& source, Display& shown) : keys(source), display(shown) {}

    std::uint8_t waitKey() override {
        display.present(true);
        return keys.waitKey();
    }
    bool keyWaiting() override {
        display.present(false);
        return keys.keyWaiting();
    }
    std::string readWord() override {
        display.present(true);
        return keys.readWord();
    }

private:
    Keyboard& keys;
    Display& display;
};
