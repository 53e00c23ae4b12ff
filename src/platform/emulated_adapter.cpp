#include "platform/emulated_adapter.h"

#include <algorithm>
#include <cstdlib>

#include "core/fatal.h"
#include "platform/video_modes.h"

EmulatedAdapter::EmulatedAdapter() : videoMemory(static_cast<std::uint8_t*>(allocateZeroed(kMemorySize))) {}

void EmulatedAdapter::clearMemory() {
    if (memoryBlank) return;
    std::fill(videoMemory.get(), videoMemory.get() + kMemorySize, std::uint8_t{0});
    memoryBlank = true;
}

void EmulatedAdapter::reset() {
    clearMemory();
    palette = {};
    currentMode = kTextMode;
    windowBank = 0;
    windowCallCount = 0;
    changes = 0;
    attached = nullptr;
}

int EmulatedAdapter::width() const { return modeSize(currentMode).width; }

int EmulatedAdapter::height() const { return modeSize(currentMode).height; }

// Like a VGA card, setting a graphics mode clears the memory and loads a default palette, the mode
// set's grey ramp; the colour cube leaves entries 216 to 255 showing it.
void EmulatedAdapter::setMode(std::int32_t mode) {
    if (mode != kTextMode && mode != kMode640x480 && mode != kMode1024x768) return;
    currentMode = mode;
    if (mode != kTextMode) {
        clearMemory();
        palette = modeSetPalette();
        ++changes;
    }
    if (attached != nullptr) attached->modeSet(mode);
}

void EmulatedAdapter::interrupt10(std::uint16_t ax, std::uint16_t bx, std::uint16_t dx) {
    if (ax != kWindowControl) return;
    ++windowCallCount;
    if (bx == 0) windowBank = dx;
}

// Stores outside the window, or beyond the end of video memory, are dropped.
void EmulatedAdapter::storeByte(std::uint32_t physicalAddress, std::uint8_t value) {
    if (physicalAddress < kVideoWindowAddress || physicalAddress >= kVideoWindowAddress + kVideoWindowSize) return;
    const std::size_t offset =
        std::size_t{static_cast<unsigned>(windowBank)} * kVideoWindowSize + (physicalAddress - kVideoWindowAddress);
    if (offset >= kMemorySize) return;
    videoMemory[offset] = value;
    memoryBlank = false;
    ++changes;
}

void EmulatedAdapter::storeBytes(std::uint32_t physicalAddress, const std::uint8_t* bytes, std::size_t count) {
    const std::uint32_t windowEnd = kVideoWindowAddress + kVideoWindowSize;
    if (physicalAddress < kVideoWindowAddress || physicalAddress >= windowEnd || count > windowEnd - physicalAddress) {
        VideoBios::storeBytes(physicalAddress, bytes, count);
        return;
    }
    const std::size_t offset =
        std::size_t{static_cast<unsigned>(windowBank)} * kVideoWindowSize + (physicalAddress - kVideoWindowAddress);
    if (offset >= kMemorySize) return;
    std::copy(bytes, bytes + std::min(count, kMemorySize - offset), videoMemory.get() + offset);
    memoryBlank = false;
    ++changes;
}

void EmulatedAdapter::setPaletteEntry(std::int32_t index, std::uint32_t packedColour) {
    if (index < 0 || index > 255) return;
    palette[static_cast<std::size_t>(index)] = unpackColour(packedColour);
    ++changes;
}
