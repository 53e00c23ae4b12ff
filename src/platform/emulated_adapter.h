#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "palette/palettes.h"
#include "platform/display.h"
#include "platform/video_bios.h"

// A video adapter in memory, standing in for the PC's video BIOS: 1024 x 768 bytes of video memory
// seen through a 64 KB window at 0xA0000, and a palette of 256 entries with 6-bit components. A
// display attached to it shows the memory through the palette.
class EmulatedAdapter final : public VideoBios {
public:
    static constexpr int kMemoryWidth = 1024;
    static constexpr int kMemoryHeight = 768;
    static constexpr std::size_t kMemorySize = std::size_t{kMemoryWidth} * kMemoryHeight;

    EmulatedAdapter();
    // Back to the state it was made in, keeping its memory allocated, for a harness that runs the
    // program again and again on one adapter.
    void reset();

    void setMode(std::int32_t mode) override;
    void interrupt10(std::uint16_t ax, std::uint16_t bx, std::uint16_t dx) override;
    void storeByte(std::uint32_t physicalAddress, std::uint8_t value) override;
    void storeBytes(std::uint32_t physicalAddress, const std::uint8_t* bytes, std::size_t count) override;
    void setPaletteEntry(std::int32_t index, std::uint32_t packedColour) override;

    void attachDisplay(Display* display) { attached = display; }

    std::int32_t mode() const { return currentMode; }
    bool inGraphicsMode() const { return width() != 0; }
    int width() const;   // Pixels per row of the current graphics mode; 0 in text mode.
    int height() const;  // Rows of the current graphics mode; 0 in text mode.
    int bank() const { return windowBank; }
    long windowCalls() const { return windowCallCount; }

    const std::uint8_t* memory() const { return videoMemory.get(); }
    // The byte of pixel (x, y) in the current graphics mode's layout.
    std::uint8_t pixel(int x, int y) const { return videoMemory[static_cast<std::size_t>(y) * width() + x]; }
    CardColour paletteEntry(int index) const { return palette[static_cast<std::size_t>(index)]; }
    // Counts every store into the memory; a display compares it to see whether anything changed.
    std::uint64_t changeCount() const { return changes; }

private:
    struct FreeMemory {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    // Taken zeroed from calloc, which gets fresh pages from the system already zero: a run that
    // draws little then touches little of the megabyte, and starts and ends sooner.
    std::unique_ptr<std::uint8_t[], FreeMemory> videoMemory;
    std::array<CardColour, 256> palette{};
    std::int32_t currentMode = 3;
    int windowBank = 0;
    long windowCallCount = 0;
    std::uint64_t changes = 0;
    // Whether every byte of the memory is 0, so that clearing it again can be skipped: a harness
    // that draws nothing resets and sets modes thousands of times a second.
    bool memoryBlank = true;
    Display* attached = nullptr;

    void clearMemory();
};
