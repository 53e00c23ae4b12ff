// Every backend maps its events into the same keys: the terminal's bytes, the window's SDL key
// codes and the page's KeyboardEvent names, for every named key with each modifier, and Alt with
// every letter, give the PC keyboard's own codes.

#include "platform/key.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/web/page_keys.h"

namespace {

enum Held { plain, shift, control, alt };
constexpr Held kHeld[] = {plain, shift, control, alt};
const char* const kHeldNames[] = {"", "Shift-", "Ctrl-", "Alt-"};

// How each backend names a key, and what the PC gives for it: the character (0 for a named key)
// and the scan code, plain, with Shift, with Ctrl and with Alt.
struct Row {
    NamedKey name;
    const char* xterm;  // Its sequence; '%' stands where xterm puts ";m" for the modifiers.
    SDL_Keycode sdl;
    const char* dom;
    Key pc[4];
};

constexpr Key n(std::uint8_t scanCode) { return Key{0, scanCode}; }

const Row kRows[] = {
    {NamedKey::enter, "\r", SDLK_RETURN, "Enter", {{13, 28}, {13, 28}, {10, 28}, n(28)}},
    {NamedKey::escape, "\x1b", SDLK_ESCAPE, "Escape", {{27, 1}, {27, 1}, {27, 1}, n(1)}},
    {NamedKey::backspace, "\x7f", SDLK_BACKSPACE, "Backspace", {{8, 14}, {8, 14}, {127, 14}, n(14)}},
    {NamedKey::tab, "\t", SDLK_TAB, "Tab", {{9, 15}, n(15), n(148), n(165)}},
    {NamedKey::up, "\x1b[1%A", SDLK_UP, "ArrowUp", {n(72), n(72), n(141), n(152)}},
    {NamedKey::down, "\x1b[1%B", SDLK_DOWN, "ArrowDown", {n(80), n(80), n(145), n(160)}},
    {NamedKey::left, "\x1b[1%D", SDLK_LEFT, "ArrowLeft", {n(75), n(75), n(115), n(155)}},
    {NamedKey::right, "\x1b[1%C", SDLK_RIGHT, "ArrowRight", {n(77), n(77), n(116), n(157)}},
    {NamedKey::home, "\x1b[1%H", SDLK_HOME, "Home", {n(71), n(71), n(119), n(151)}},
    {NamedKey::end, "\x1b[1%F", SDLK_END, "End", {n(79), n(79), n(117), n(159)}},
    {NamedKey::pageUp, "\x1b[5%~", SDLK_PAGEUP, "PageUp", {n(73), n(73), n(132), n(153)}},
    {NamedKey::pageDown, "\x1b[6%~", SDLK_PAGEDOWN, "PageDown", {n(81), n(81), n(118), n(161)}},
    {NamedKey::insert, "\x1b[2%~", SDLK_INSERT, "Insert", {n(82), n(82), n(146), n(162)}},
    {NamedKey::del, "\x1b[3%~", SDLK_DELETE, "Delete", {n(83), n(83), n(147), n(163)}},
    {NamedKey::f1, "\x1b[1%P", SDLK_F1, "F1", {n(59), n(84), n(94), n(104)}},
    {NamedKey::f2, "\x1b[1%Q", SDLK_F2, "F2", {n(60), n(85), n(95), n(105)}},
    {NamedKey::f3, "\x1b[1%R", SDLK_F3, "F3", {n(61), n(86), n(96), n(106)}},
    {NamedKey::f4, "\x1b[1%S", SDLK_F4, "F4", {n(62), n(87), n(97), n(107)}},
    {NamedKey::f5, "\x1b[15%~", SDLK_F5, "F5", {n(63), n(88), n(98), n(108)}},
    {NamedKey::f6, "\x1b[17%~", SDLK_F6, "F6", {n(64), n(89), n(99), n(109)}},
    {NamedKey::f7, "\x1b[18%~", SDLK_F7, "F7", {n(65), n(90), n(100), n(110)}},
    {NamedKey::f8, "\x1b[19%~", SDLK_F8, "F8", {n(66), n(91), n(101), n(111)}},
    {NamedKey::f9, "\x1b[20%~", SDLK_F9, "F9", {n(67), n(92), n(102), n(112)}},
    {NamedKey::f10, "\x1b[21%~", SDLK_F10, "F10", {n(68), n(93), n(103), n(113)}},
    {NamedKey::f11, "\x1b[23%~", SDLK_F11, "F11", {n(133), n(135), n(137), n(139)}},
    {NamedKey::f12, "\x1b[24%~", SDLK_F12, "F12", {n(134), n(136), n(138), n(140)}},
};
static_assert(std::size(kRows) == kNamedKeyCount, "a row for every named key");

// What xterm sends, or nothing where a terminal cannot tell the modifier (Enter, Esc and
// Backspace with any, Tab with Ctrl or Alt). Shift-Tab is "CSI Z".
std::optional<std::string> xtermBytes(const Row& row, Held held) {
    std::string bytes = row.xterm;
    const std::size_t at = bytes.find('%');
    if (at == std::string::npos) {
        if (held == plain) return bytes;
        if (row.name == NamedKey::tab && held == shift) return "\x1b[Z";
        return std::nullopt;
    }
    const char* const parameter[] = {"", ";2", ";5", ";3"};
    bytes.replace(at, 1, parameter[held]);
    if (held == plain && bytes.rfind("\x1b[1", 0) == 0 && bytes.size() == 4) {
        // Plain cursor keys and F1-F4 drop the 1: "CSI A", and SS3 for F1-F4 as xterm sends them.
        return bytes[3] >= 'P' ? std::string("\x1bO") + bytes[3] : std::string("\x1b[") + bytes[3];
    }
    return bytes;
}

std::vector<Key> fromTerminal(const std::string& bytes) {
    KeyDecoder decoder;
    for (const char c : bytes) decoder.feed(static_cast<std::uint8_t>(c));
    decoder.timeout();
    std::vector<Key> keys;
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    return keys;
}

std::optional<Key> fromWindow(SDL_Keycode code, Held held) {
    const std::uint16_t modifiers[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT};
    const auto key = sdlKeys::keyFor(code, modifiers[held]);
    return key ? std::optional<Key>(key->key) : std::nullopt;
}

std::vector<Key> fromPage(std::string_view code, std::string_view key, Held held) {
    return pageKeys::keysFor({code, key, held == control, held == alt, false, held == shift});
}

}  // namespace

TEST(Keys, EveryBackendGivesThePcCodesOfEveryNamedKey) {
    for (const Row& row : kRows) {
        for (const Held held : kHeld) {
            const Key expected = row.pc[held];
            const std::string label = std::string(kHeldNames[held]) + row.dom;
            EXPECT_EQ(pcKey(row.name, {held == shift, held == control, held == alt}), expected) << label;
            if (const auto bytes = xtermBytes(row, held)) {
                EXPECT_EQ(fromTerminal(*bytes), std::vector<Key>{expected}) << label << " in the terminal";
            }
            EXPECT_EQ(fromWindow(row.sdl, held), expected) << label << " in the window";
            EXPECT_EQ(fromPage(row.dom, row.dom, held), std::vector<Key>{expected}) << label << " on the page";
        }
    }
}

TEST(Keys, EveryBackendGivesAltWithALetterItsKeysScanCode) {
    // The scan codes of the letter keys A to Z.
    const std::uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const Key expected{0, kLetterScanCodes[letter - 'a']};
        const std::string label = std::string("Alt-") + letter;
        EXPECT_EQ(altLetter(letter), expected) << label;
        EXPECT_EQ(altLetter(static_cast<char>(letter - 'a' + 'A')), expected) << label << " with Shift";
        EXPECT_EQ(fromTerminal(std::string("\x1b") + letter), std::vector<Key>{expected})
            << label << " in the terminal";
        EXPECT_EQ(fromWindow(static_cast<SDL_Keycode>(letter), alt), expected) << label << " in the window";
        const std::string code = std::string("Key") + static_cast<char>(letter - 'a' + 'A');
        EXPECT_EQ(fromPage(code, std::string(1, letter), alt), std::vector<Key>{expected}) << label << " on the page";
    }
    for (const char other : {'1', ' ', '@', '\0'}) EXPECT_EQ(altLetter(other), std::nullopt) << int{other};
}
