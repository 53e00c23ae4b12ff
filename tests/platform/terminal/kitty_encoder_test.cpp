#include "platform/terminal/kitty_encoder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#ifdef ZORVANE_HAVE_ZLIB
#include <zlib.h>
#endif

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

// The pixels that an image command's payload carries, inflated where it is compressed (o=z).
std::vector<std::uint8_t> pixelsOf(const std::string& keys, std::string_view payload, std::size_t size) {
    std::vector<std::uint8_t> bytes = fromBase64(payload);
    EXPECT_EQ(keys.find("o=z,") != std::string::npos, kitty::compressesImages()) << keys;
    if (!kitty::compressesImages()) return bytes;
#ifdef ZORVANE_HAVE_ZLIB
    std::vector<std::uint8_t> pixels(size);
    uLongf length = static_cast<uLongf>(size);
    EXPECT_EQ(uncompress(pixels.data(), &length, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    EXPECT_EQ(length, size);
    return pixels;
#else
    return {};
#endif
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
    // 4,800 pixels of noise: even compressed, more base64 than one chunk holds.
    constexpr int kWidth = 80, kHeight = 60;
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    std::uint32_t noise = 12345;
    for (std::uint8_t& pixel : pixels) {
        noise = noise * 1103515245u + 12345u;
        pixel = static_cast<std::uint8_t>(noise >> 16);
    }
    KittyEncoder encoder;
    encoder.resize({40, 20, 2, 3});  // 80 x 60 pixels: the picture at its own size, at the top left.
    std::string out;
    encoder.encode(FrameView{pixels.data(), kWidth, kHeight, &colours}, out);

    std::string between;
    const std::vector<Command> commands = commandsIn(out, between);
    EXPECT_EQ(between, "\x1b[2J\x1b[1;1H") << "a cleared screen, then the picture at the top left";
    ASSERT_GE(commands.size(), 3u) << out.substr(0, 200);
    const std::size_t chunks = commands.size() - 1;
    const std::string compressed = kitty::compressesImages() ? "o=z," : "";
    EXPECT_EQ(commands[0].keys, "a=T,f=24," + compressed + "s=80,v=60,i=8,p=1,C=1,m=1") << "an answer is asked for";
    for (std::size_t i = 1; i + 1 < chunks; ++i) EXPECT_EQ(commands[i].keys, "m=1") << "chunk " << i;
    EXPECT_EQ(commands[chunks - 1].keys, "m=0") << "later chunks carry only the mark, the last m=0";
    EXPECT_EQ(commands[chunks].keys, "a=d,d=I,i=7,q=2") << "the other id goes";
    std::string payload;
    for (std::size_t i = 0; i < chunks; ++i) {
        EXPECT_LE(commands[i].payload.size(), kitty::kMaxChunkBytes);
        EXPECT_EQ(commands[i].payload.size() % 4, 0u);
        if (i + 1 < chunks) {
            EXPECT_EQ(commands[i].payload.size(), kitty::kMaxChunkBytes) << "chunk " << i;
        }
        payload += commands[i].payload;
    }
    const std::vector<std::uint8_t> rgb = pixelsOf(commands[0].keys, payload, pixels.size() * 3);
    ASSERT_EQ(rgb.size(), pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Rgb colour = colours[pixels[i]];
        ASSERT_EQ((Rgb{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}), colour) << "pixel " << i;
    }

    std::string unchanged;
    encoder.encode(FrameView{pixels.data(), kWidth, kHeight, &colours}, unchanged);
    EXPECT_EQ(unchanged, "") << "nothing changed, nothing sent";

    // Each redraw sends the picture under the other id and deletes the one before: two ids in turn.
    for (const std::string id : {"7", "8", "7"}) {
        pixels[5] = static_cast<std::uint8_t>(pixels[5] + 1);
        std::string changed;
        encoder.encode(FrameView{pixels.data(), kWidth, kHeight, &colours}, changed);
        between.clear();
        const std::vector<Command> again = commandsIn(changed, between);
        ASSERT_GE(again.size(), 3u);
        EXPECT_NE(again[0].keys.find(",i=" + id + ",p=1,"), std::string::npos) << again[0].keys;
        EXPECT_EQ(again.back().keys, "a=d,d=I,i=" + std::string(id == "7" ? "8" : "7") + ",q=2");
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
    EXPECT_EQ(commands[0].keys.ends_with("s=2,v=2,i=7,p=1,C=1,m=0"), true) << commands[0].keys;
    EXPECT_EQ(pixelsOf(commands[0].keys, commands[0].payload, rgb.size()), rgb);
}

TEST(KittyEncoder, ARepeatedPictureShrinksToAFraction) {
    if (!kitty::compressesImages()) GTEST_SKIP() << "built without zlib";
    const std::array<Rgb, 256> colours = rampColours();
    std::vector<std::uint8_t> pixels(640 * 480);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 640 / 3 + i / 640 / 5);
    KittyEncoder encoder;
    encoder.resize({200, 80, 7, 14});  // Twice: 1280 x 960.
    std::string out;
    encoder.encode(FrameView{pixels.data(), 640, 480, &colours}, out);
    std::string between, payload;
    const std::vector<Command> commands = commandsIn(out, between);
    for (std::size_t i = 0; i + 1 < commands.size(); ++i) payload += commands[i].payload;
    const std::size_t raw = std::size_t{1280} * 960 * 3;
    EXPECT_LT(payload.size(), raw / 10) << "of " << raw << " bytes of colour";
    std::vector<std::uint8_t> expected;
    scaleToRgb(FrameView{pixels.data(), 640, 480, &colours}, 1280, 960, expected);
    EXPECT_EQ(pixelsOf(commands[0].keys, payload, raw), expected);
}

TEST(KittyEncoder, TheAnswersToItsImagesPaceTheFrames) {
    const KittyEncoder encoder;
    EXPECT_TRUE(encoder.pacedByAnswers());
    struct Case {
        std::string reply;
        bool answers;
    };
    const Case cases[] = {
        {"\x1b_Gi=7;OK\x1b\\", true},
        {"\x1b_Gi=8,p=1;OK\x1b\\", true},
        {"\x1b_Gi=8;ENOMEM:out of memory\x1b\\", true},
        {"\x1b_Gi=31;OK\x1b\\", false},
        {"\x1b_Gi=70;OK\x1b\\", false},
        {"\x1b[?62;c", false},
    };
    for (const Case& c : cases) EXPECT_EQ(encoder.acknowledges(c.reply), c.answers) << c.reply;
}
