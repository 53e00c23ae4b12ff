#pragma once

#include <chrono>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/emulated_adapter.h"
#include "platform/terminal/half_block_encoder.h"

// Shows the adapter's graphics modes in the terminal: the alternate screen with the cursor hidden,
// the picture scaled to fit in half-block characters. It presents at most about 30 times a second
// while drawing goes on, always before the program waits for a key, and after a resize; only the
// cells that changed are sent. Text mode is the terminal's main screen.
class TerminalDisplay final : public Display {
public:
    static constexpr std::chrono::milliseconds kPresentInterval{33};

    TerminalDisplay(const EmulatedAdapter& adapter, Console& console, bool trueColour);

    void modeSet(std::int32_t mode) override;
    void present(bool urgent) override;
    void close() override;

private:
    const EmulatedAdapter& adapter;
    Console& console;
    HalfBlockEncoder encoder;
    std::uint64_t presentedChanges = ~std::uint64_t{0};
    std::chrono::steady_clock::time_point lastPresent{};
    std::string output;
};
