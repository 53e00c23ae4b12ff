#include "picture/video.h"

#include "core/wrapping.h"
#include "platform/platform.h"

std::int32_t screenWidth = 0;
std::int32_t currentBank = 0;

namespace {
constexpr std::uint16_t kWindowControl = 0x4F05;
constexpr std::int32_t kBankSize = 65536;
}  // namespace

void setVideoMode(std::int32_t mode) {
    platform().video->setMode(mode);
    if (mode == kMode640x480) screenWidth = 640;
    if (mode == kMode1024x768) screenWidth = 1024;
    currentBank = 0;
    platform().video->interrupt10(kWindowControl, 0, 0);
}

// Moving the window goes through the video BIOS and is by far the costliest step, so it is done only
// when a pixel falls outside the bank on show.
void putPixel(std::int32_t x, std::int32_t y, std::int32_t value) {
    const std::int32_t offset = wrapping::add(x, wrapping::multiply(y, screenWidth));
    const std::int32_t bank = offset / kBankSize;
    if (bank != currentBank) {
        platform().video->interrupt10(kWindowControl, 0, static_cast<std::uint16_t>(bank));
        currentBank = bank;
    }
    const std::uint32_t address = kVideoWindowAddress + static_cast<std::uint32_t>(offset % kBankSize);
    platform().video->storeByte(address, static_cast<std::uint8_t>(value & 255));
}
