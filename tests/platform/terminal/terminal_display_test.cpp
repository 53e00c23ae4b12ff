#include "platform/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/recording_console.h"
#include "platform/terminal/kitty_encoder.h"
#include "platform/terminal/sixel_encoder.h"

namespace {

// A terminal that records what it was sent, as one string with the screen switches marked.
class RecordingOutput final : public TerminalOutput {
public:
    void write(std::string_view bytes) override { sent += bytes; }
    void setAlternateScreen(bool on) override { sent += on ? "<alternate>" : "<main>"; }
    void setLeavingBytes(std::string_view bytes) override { leaving = bytes; }
    bool takeResize() override { return std::exchange(resized, false); }
    TerminalSize size() override { return terminalSize; }

    std::string sent, leaving;
    bool resized = false;
    TerminalSize terminalSize{80, 25, 640, 400};  // Cells of 8 x 16 pixels.
};

std::string take(std::string& text) { return std::exchange(text, std::string()); }

}  // namespace

TEST(TerminalDisplay, PresentsEachPictureAsOneSynchronisedUpdate) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    TerminalDisplay display(adapter, console, terminal, std::make_unique<SixelEncoder>());
    adapter.attachDisplay(&display);
    EXPECT_EQ(terminal.leaving, "\x1b[2J");

    adapter.setMode(0x101);
    EXPECT_EQ(take(terminal.sent), "<alternate>");
    display.present(true);
    const std::string first = take(terminal.sent);
    EXPECT_TRUE(first.starts_with("\x1b[?2026h\x1b[2J")) << first.substr(0, 40);
    EXPECT_TRUE(first.ends_with("\x1b\\\x1b[?2026l"));
    // 640 x 480 fits 80 x 24 cells of 8 x 16 only shrunk: 512 x 384 pixels, 64 x 24 cells, the
    // last row left to the status line.
    EXPECT_NE(first.find("\x1b[1;9H\x1bP9;1q\"1;1;512;384"), std::string::npos);

    display.present(true);
    EXPECT_EQ(take(terminal.sent), "") << "nothing changed, nothing sent";

    adapter.storeByte(0xA0000 + 5, 200);
    display.present(true);
    const std::string changed = take(terminal.sent);
    EXPECT_TRUE(changed.starts_with("\x1b[?2026h\x1b[1;9H\x1bP")) << changed.substr(0, 40);

    terminal.terminalSize = {100, 40, 1000, 800};  // Cells of 10 x 20: room for the picture as it is.
    terminal.resized = true;
    display.present(false);
    EXPECT_NE(take(terminal.sent).find("\x1b[2J\x1b[8;19H\x1bP9;1q\"1;1;640;480"), std::string::npos);

    adapter.setMode(3);
    EXPECT_EQ(take(terminal.sent), "\x1b[2J<main>") << "the picture is erased before the text comes back";
    display.close();
    EXPECT_EQ(terminal.sent, "") << "nothing to take away on the main screen";
}

TEST(TerminalDisplay, DeletesKittyImagesOnEveryWayOut) {
    EmulatedAdapter adapter;
    RecordingConsole console;
    RecordingOutput terminal;
    TerminalDisplay display(adapter, console, terminal, std::make_unique<KittyEncoder>(), TerminalCanvas{0, 0, 8, 16});
    adapter.attachDisplay(&display);
    const std::string deletion = "\x1b_Ga=d,d=I,i=7,q=2\x1b\\\x1b_Ga=d,d=I,i=8,q=2\x1b\\";
    EXPECT_EQ(terminal.leaving, deletion) << "for a signal or a fatal error";

    adapter.setMode(0x101);
    display.present(true);
    EXPECT_NE(take(terminal.sent).find("a=T,f=24,s=512,v=384,i=8"), std::string::npos);
    display.close();
    EXPECT_EQ(take(terminal.sent), deletion + "<main>");
}
