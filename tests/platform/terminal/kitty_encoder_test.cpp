#include "platform/terminal/kitty_encoder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

struct Command {
    std::string keys;
    std::string payload;
};

// The graphics commands in out, in order, and what stands between them.
std::vector<Command> commandsIn(std::string_view out, std::string& between) {
    std::vector<Command> commands;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = out.find("\x1b_G", at);
        between.append(out.substr(at, start == std::string_view::npos ? std::string_view::npos : start - at));
        if (start == std::string_view::npos) return commands;
        const std::size_t end = out.find("\x1b\\", start);
        const std::string_view body = out.substr(start + 3, end - start - 3);
        const std::size_t semicolon = body.find(';');
        commands.push_back({std::string(body.substr(0, semicolon)),
                            semicolon == std::string_view::npos ? "" : std::string(body.substr(semicolon + 1))});
        at = end + 2;
    }
}

std::vector<std::uint8_t> fromBase64(std::string_view text) {
    const std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=') break;
        bits = bits << 6 | static_cast<std::uint32_t>(digits.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> count & 0xFF));
        }
    }
    return bytes;
}

std::array<Rgb, 256> rampColours() {
    std::array<Rgb, 256> colours{};
    for (int i = 0; i < 256; ++i) {
        colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                static_cast<std::uint8_t>(i / 2)};
    }
    return colours;
}

}  // namespace

TEST(KittyEncoder, SendsThePixelsInMarkedChunksUnderTwoIdsInTurn) {
    const std::array<Rgb, 256> colours = rampColours();
    std::vector<std::uint8_t> pixels(40 * 30);  // 3,600 bytes of colour: 4,800 of base64, two chunks.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    KittyEncoder encoder;
    encoder.resize({20, 10, 2, 3});  // 40 x 30 pixels: the picture at its own size, at the top left.
    std::string out;
    encoder.encode(FrameView{pixels.data(), 40, 30, &colours}, out);

    std::string between;
    const std::vector<Command> commands = commandsIn(out, between);
    EXPECT_EQ(between, "\x1b[2J\x1b[1;1H") << "a cleared screen, then the picture at the top left";
    ASSERT_EQ(commands.size(), 3u) << out.substr(0, 200);
    EXPECT_EQ(commands[0].keys, "a=T,f=24,s=40,v=30,i=8,p=1,q=2,C=1,m=1");
    EXPECT_EQ(commands[1].keys, "m=0") << "later chunks carry only the mark";
    EXPECT_EQ(commands[2].keys, "a=d,d=I,i=7,q=2") << "the other id goes";
    std::string payload;
    for (const Command& command : std::vector<Command>(commands.begin(), commands.begin() + 2)) {
        EXPECT_LE(command.payload.size(), kitty::kMaxChunkBytes);
        EXPECT_EQ(command.payload.size() % 4, 0u);
        payload += command.payload;
    }
    EXPECT_EQ(commands[0].payload.size(), kitty::kMaxChunkBytes);
    const std::vector<std::uint8_t> rgb = fromBase64(payload);
    ASSERT_EQ(rgb.size(), 3600u);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgb colour = colours[pixels[i]];
        ASSERT_EQ((Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}), colour) << "pixel " << i;
    }

    std::string unchanged;
    encoder.encode(FrameView{pixels.data(), 40, 30, &colours}, unchanged);
    EXPECT_EQ(unchanged, "") << "nothing changed, nothing sent";

    // Each redraw sends the picture under the other id and deletes the one before: two ids in turn.
    for (const std::string id : {"7", "8", "7"}) {
        pixels[5] = static_cast<std::uint8_t>(pixels[5] + 1);
        std::string changed;
        encoder.encode(FrameView{pixels.data(), 40, 30, &colours}, changed);
        between.clear();
        const std::vector<Command> again = commandsIn(changed, between);
        ASSERT_EQ(again.size(), 3u);
        EXPECT_NE(again[0].keys.find(",i=" + id + ",p=1,"), std::string::npos) << again[0].keys;
        EXPECT_EQ(again[2].keys, "a=d,d=I,i=" + std::string(id == "7" ? "8" : "7") + ",q=2");
    }

    std::string erased;
    encoder.erase(erased);
    between.clear();
    const std::vector<Command> deletion = commandsIn(erased, between);
    ASSERT_EQ(deletion.size(), 2u);
    EXPECT_EQ(deletion[0].keys, "a=d,d=I,i=7,q=2");
    EXPECT_EQ(deletion[1].keys, "a=d,d=I,i=8,q=2");
}

TEST(KittyEncoder, SmallImagesTakeOneFinalChunk) {
    const std::array<Rgb, 256> colours = rampColours();
    const std::uint8_t pixels[] = {1, 2, 3, 4};
    std::string out;
    std::vector<std::uint8_t> rgb;
    scaleToRgb(FrameView{pixels, 2, 2, &colours}, 2, 2, rgb);
    kitty::appendImage(rgb, 2, 2, 7, out);
    std::string between;
    const std::vector<Command> commands = commandsIn(out, between);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].keys, "a=T,f=24,s=2,v=2,i=7,p=1,q=2,C=1,m=0");
    EXPECT_EQ(fromBase64(commands[0].payload), rgb);
}
