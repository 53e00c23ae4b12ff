#include "picture/video.h"

#include <algorithm>

#include "core/wrapping.h"

namespace {
constexpr std::int32_t kBankSize = 65536;
}  // namespace

void setVideoMode(VideoLayer& video, std::int32_t mode) {
    video.bios.setMode(mode);
    const int width = modeSize(mode).width;
    if (width != 0) video.screenWidth = width;
    video.currentBank = 0;
    video.bios.interrupt10(kWindowControl, 0, 0);
}

namespace {
// Moving the window goes through the video BIOS and is by far the costliest step, so it is done only
// when a pixel falls outside the bank on show.
void showBank(VideoLayer& video, std::int32_t bank) {
    if (bank == video.currentBank) return;
    video.bios.interrupt10(kWindowControl, 0, static_cast<std::uint16_t>(bank));
    video.currentBank = bank;
}
}  // namespace

void putRow(VideoLayer& video, std::int32_t x, std::int32_t y, std::int32_t count, const std::int32_t* values) {
    std::uint8_t bytes[4096];
    std::int32_t done = 0;
    while (done < count) {
        const std::int32_t offset = wrapping::add(x + done, wrapping::multiply(y, video.screenWidth));
        if (offset < 0) {
            putPixel(video, x + done, y, values[done]);
            ++done;
            continue;
        }
        showBank(video, offset / kBankSize);
        const std::int32_t windowOffset = offset % kBankSize;
        const std::int32_t run =
            std::min({count - done, kBankSize - windowOffset, static_cast<std::int32_t>(sizeof bytes)});
        for (std::int32_t i = 0; i < run; ++i) bytes[i] = static_cast<std::uint8_t>(values[done + i] & 255);
        video.bios.storeBytes(kVideoWindowAddress + static_cast<std::uint32_t>(windowOffset), bytes,
                              static_cast<std::size_t>(run));
        done += run;
    }
}

void putPixel(VideoLayer& video, std::int32_t x, std::int32_t y, std::int32_t value) {
    const std::int32_t offset = wrapping::add(x, wrapping::multiply(y, video.screenWidth));
    showBank(video, offset / kBankSize);
    const std::uint32_t address = kVideoWindowAddress + static_cast<std::uint32_t>(offset % kBankSize);
    video.bios.storeByte(address, static_cast<std::uint8_t>(value & 255));
}
