#include "picture/video.h"

#include <algorithm>

#include "core/wrapping.h"
#include "platform/platform.h"

VideoLayer videoLayer;

void resetVideoLayer() { videoLayer = VideoLayer{}; }

namespace {
constexpr std::int32_t kBankSize = 65536;
}  // namespace

void setVideoMode(std::int32_t mode) {
    platform().video->setMode(mode);
    const int width = modeSize(mode).width;
    if (width != 0) videoLayer.screenWidth = width;
    videoLayer.currentBank = 0;
    platform().video->interrupt10(kWindowControl, 0, 0);
}

namespace {
// Moving the window goes through the video BIOS and is by far the costliest step, so it is done only
// when a pixel falls outside the bank on show.
void showBank(std::int32_t bank) {
    if (bank == videoLayer.currentBank) return;
    platform().video->interrupt10(kWindowControl, 0, static_cast<std::uint16_t>(bank));
    videoLayer.currentBank = bank;
}
}  // namespace

void putRow(std::int32_t x, std::int32_t y, std::int32_t count, const std::int32_t* values) {
    std::uint8_t bytes[4096];
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t offset = wrapping::add(x + done, wrapping::multiply(y, videoLayer.screenWidth));
        if (offset < 0) {
            putPixel(x + done, y, values[done]);
            ++done;
            continue;
        }
        showBank(offset / kBankSize);
        const std::int32_t windowOffset = offset % kBankSize;
        const std::int32_t run =
            std::min({count - done, kBankSize - windowOffset, static_cast<std::int32_t>(sizeof bytes)});
        for (std::int32_t i = 0; i < run; ++i) bytes[i] = static_cast<std::uint8_t>(values[done + i] & 255);
        platform().video->storeBytes(kVideoWindowAddress + static_cast<std::uint32_t>(windowOffset), bytes,
                                     static_cast<std::size_t>(run));
        done += run;
    }
}

void putPixel(std::int32_t x, std::int32_t y, std::int32_t value) {
    const std::int32_t offset = wrapping::add(x, wrapping::multiply(y, videoLayer.screenWidth));
    showBank(offset / kBankSize);
    const std::uint32_t address = kVideoWindowAddress + static_cast<std::uint32_t>(offset % kBankSize);
    platform().video->storeByte(address, static_cast<std::uint8_t>(value & 255));
}
