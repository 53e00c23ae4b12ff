#pragma once

#include <cstddef>
#include <cstdint>

// The services of a PC video BIOS that the picture layer uses. Results are never examined.
class VideoBios {
public:
    virtual ~VideoBios() = default;
    // 3 is the 80 x 25 colour text mode, 0x101 the 640 x 480 and 0x105 the 1024 x 768 256-colour mode.
    virtual void setMode(std::int32_t mode) = 0;
    // Interrupt 10h with these registers; only AX = 0x4F05 (display window control) is used, and
    // with BX = 0 it moves bank DX into the 64 KB window at 0xA0000.
    virtual void interrupt10(std::uint16_t ax, std::uint16_t bx, std::uint16_t dx) = 0;
    // Stores one byte at a physical address inside the window at 0xA0000.
    virtual void storeByte(std::uint32_t physicalAddress, std::uint8_t value) = 0;
    // Stores count bytes from physicalAddress on, all inside the window; the same as storing them
    // one by one, which is what it does unless an implementation has a faster way.
    virtual void storeBytes(std::uint32_t physicalAddress, const std::uint8_t* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) storeByte(physicalAddress + static_cast<std::uint32_t>(i), bytes[i]);
    }
    // Sets one palette entry from 6-bit components packed as 0x00BBGGRR.
    virtual void setPaletteEntry(std::int32_t index, std::uint32_t packedColour) = 0;
};

inline constexpr std::uint32_t kVideoWindowAddress = 0xA0000;
inline constexpr std::uint32_t kVideoWindowSize = 65536;
