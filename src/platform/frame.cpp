#include "platform/frame.h"

Frame frameOf(const EmulatedAdapter& adapter) {
    Frame frame{adapter.memory(), adapter.width(), adapter.height(), {}};
    for (int index = 0; index < 256; ++index) {
        frame.colours[static_cast<std::size_t>(index)] = shownColour(adapter.paletteEntry(index));
    }
    return frame;
}
