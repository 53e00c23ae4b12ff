#pragma once

#include <optional>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/line_editor.h"
#include "platform/web/page_key_source.h"
#include "platform/word_splitter.h"

// The keyboard over the page's keys, presenting the canvas before every wait and at every poll.
class PageKeyboard final : public Keyboard {
public:
    static constexpr int kWaitSliceMs = 100;

    PageKeyboard(PageKeySource& keys, Display& shown, Console& echoed) : source(keys), display(shown), echo(echoed) {}

    std::uint8_t waitKey() override { return nextCode(); }
    bool keyWaiting() override {
        display.present(false);
        if (!pending) pending = source.nextCode(0);
        return pending.has_value();
    }
    std::string readWord() override {
        display.present(true);
        return words.nextWord([this] { return readEditedLine([this] { return int{nextCode()}; }, echo); });
    }

private:
    std::uint8_t nextCode() {
        display.present(true);
        while (!pending) {
            pending = source.nextCode(kWaitSliceMs);
            display.present(false);
        }
        const std::uint8_t code = *pending;
        pending.reset();
        return code;
    }

    PageKeySource& source;
    Display& display;
    Console& echo;
    WordSplitter words;
    std::optional<std::uint8_t> pending;
};
