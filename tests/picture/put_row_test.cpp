#include <gtest/gtest.h>

#include "picture/video.h"
#include "platform/scripted/scripted_platform.h"

namespace {
// Logs every window call and store as text, to compare two ways of writing the same pixels.
class VideoLog final : public VideoBios {
public:
    void setMode(std::int32_t mode) override { log += "mode " + std::to_string(mode) + "\n"; }
    void interrupt10(std::uint16_t ax, std::uint16_t bx, std::uint16_t dx) override {
        log += "int10 " + std::to_string(ax) + " " + std::to_string(bx) + " " + std::to_string(dx) + "\n";
    }
    void storeByte(std::uint32_t address, std::uint8_t value) override {
        log += std::to_string(address) + "=" + std::to_string(value) + "\n";
    }
    void setPaletteEntry(std::int32_t, std::uint32_t) override {}
    std::string log;
};

std::string logOf(bool byRows) {
    VideoLog log;
    VideoLayer video(log);
    setVideoMode(video, kMode640x480);
    std::vector<std::int32_t> values(640);
    for (std::int32_t y = 95; y < 110; ++y) {  // Rows 102 and 204 cross a bank boundary.
        for (std::int32_t x = 0; x < 640; ++x) values[static_cast<std::size_t>(x)] = x * 7 + y;
        if (byRows) {
            putRow(video, 0, y, 640, values.data());
            continue;
        }
        for (std::int32_t x = 0; x < 640; ++x) putPixel(video, x, y, values[static_cast<std::size_t>(x)]);
    }
    if (byRows) {
        putRow(video, 600, 479, 40, values.data());
    } else {
        for (std::int32_t x = 0; x < 40; ++x) putPixel(video, 600 + x, 479, values[static_cast<std::size_t>(x)]);
    }
    return log.log;
}
}  // namespace

TEST(PutRow, SameStoresAndWindowCallsInTheSameOrderAsPutPixel) {
    const std::string rows = logOf(true);
    EXPECT_EQ(rows, logOf(false));
    EXPECT_NE(rows.find("int10 20229 0 1\n"), std::string::npos);
    EXPECT_NE(rows.find("int10 20229 0 4\n"), std::string::npos);
}

TEST(PutRow, TheAdapterStoresABankAtATime) {
    ScriptedPlatform machine;
    VideoLayer video(machine.adapter);
    setVideoMode(video, kMode640x480);
    std::vector<std::int32_t> values(640, 263);
    putRow(video, 0, 102, 640, values.data());
    EXPECT_EQ(machine.adapter.bank(), 1);
    EXPECT_EQ(machine.adapter.windowCalls(), 2);
    EXPECT_EQ(machine.adapter.pixel(255, 102), 7);
    EXPECT_EQ(machine.adapter.pixel(256, 102), 7);
    EXPECT_EQ(machine.adapter.pixel(639, 102), 7);
    EXPECT_EQ(machine.adapter.pixel(0, 103), 0);
}
