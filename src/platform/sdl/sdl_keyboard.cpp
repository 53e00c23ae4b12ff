#include "platform/sdl/sdl_keyboard.h"

#include "platform/line_editor.h"

bool SdlKeyboard::keyWaiting() {
    window.collectInput(keys, closed, 0);
    return closed || !keys.empty() || (terminalKeys != nullptr && terminalKeys->keyWaiting());
}

int SdlKeyboard::nextKey() {
    for (;;) {
        if (closed) return -1;
        if (!keys.empty()) {
            const std::uint8_t key = keys.front();
            keys.pop_front();
            return key;
        }
        if (terminalKeys != nullptr && terminalKeys->keyWaiting()) return terminalKeys->waitKey();
        window.present(false);  // Shows what changed meanwhile, such as the echo of a typed name.
        window.collectInput(keys, closed, kWaitSliceMs);
    }
}

std::uint8_t SdlKeyboard::waitKey() {
    const int key = nextKey();
    return key < 0 ? std::uint8_t{'q'} : static_cast<std::uint8_t>(key);
}

std::string SdlKeyboard::readWord() {
    return words.nextWord([this] { return readEditedLine([this] { return nextKey(); }, echo); });
}
