#include "platform/frame.h"

Frame frameOf(const EmulatedAdapter& adapter) {
    Frame frame{adapter.memory(), adapter.width(), adapter.height(), {}};
    for (int index = 0; index < 256; ++index) {
        const EmulatedAdapter::Colour level = adapter.paletteEntry(index);
        frame.colours[static_cast<std::size_t>(index)] = {eightBitLevel(level.red), eightBitLevel(level.green),
                                                          eightBitLevel(level.blue)};
    }
    return frame;
}
