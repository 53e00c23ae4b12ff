#include "platform/web/page_keys.h"

#include <gtest/gtest.h>

using pageKeys::KeyEvent;

namespace {
Key scan(std::uint8_t code) { return Key{0, code}; }
std::vector<Key> characters(std::string_view text) {
    std::vector<Key> keys;
    for (const char c : text) keys.push_back(characterKey(static_cast<std::uint8_t>(c)));
    return keys;
}
const Key kEnter{13, 28}, kBackspace{8, 14}, kEscape{27, 1}, kTab{9, 15};
}  // namespace

TEST(PageKeys, KeysBecomeTheTerminalsKeys) {
    struct Case {
        KeyEvent event;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {{"KeyG", "g", false, false, false}, characters("g")},
        {{"KeyG", "G", false, false, false}, characters("G")},
        {{"Digit7", "7", false, false, false}, characters("7")},
        {{"Space", " ", false, false, false}, characters(" ")},
        {{"Period", ".", false, false, false}, characters(".")},
        {{"KeyE", "\xc3\xa9", false, false, false}, characters("\xc3\xa9")},
        {{"KeyQ", "@", true, true, false}, characters("@")},
        {{"Enter", "Enter", false, false, false}, {kEnter}},
        {{"NumpadEnter", "Enter", false, false, false}, {kEnter}},
        {{"Backspace", "Backspace", false, false, false}, {kBackspace}},
        {{"Escape", "Escape", false, false, false}, {kEscape}},
        {{"Tab", "Tab", false, false, false}, {kTab}},
        {{"ArrowUp", "ArrowUp", false, false, false}, {scan(72)}},
        {{"ArrowDown", "ArrowDown", false, false, false}, {scan(80)}},
        {{"ArrowLeft", "ArrowLeft", false, false, false}, {scan(75)}},
        {{"ArrowRight", "ArrowRight", false, false, false}, {scan(77)}},
        {{"Home", "Home", false, false, false}, {scan(71)}},
        {{"End", "End", false, false, false}, {scan(79)}},
        {{"PageUp", "PageUp", false, false, false}, {scan(73)}},
        {{"PageDown", "PageDown", false, false, false}, {scan(81)}},
        {{"Insert", "Insert", false, false, false}, {scan(82)}},
        {{"Delete", "Delete", false, false, false}, {scan(83)}},
        {{"F1", "F1", false, false, false}, {scan(59)}},
        {{"F5", "F5", false, false, false}, {scan(63)}},
        {{"F10", "F10", false, false, false}, {scan(68)}},
        {{"F11", "F11", false, false, false}, {scan(133)}},
        {{"F12", "F12", false, false, false}, {scan(134)}},
        {{"Numpad7", "7", false, false, false}, characters("7")},
        {{"Numpad7", "Home", false, false, false}, characters("7")},
        {{"Numpad0", "Insert", false, false, false}, characters("0")},
        {{"NumpadDecimal", "Delete", false, false, false}, {scan(83)}},
        {{"NumpadAdd", "+", false, false, false}, characters("+")},
        {{"KeyF", "\xc6\x92", false, true, false}, {scan(33)}},  // Option-F on a Mac types a hook f.
        {{"KeyA", "A", false, true, false, true}, {scan(30)}},
    };
    for (const Case& c : cases) EXPECT_EQ(pageKeys::keysFor(c.event), c.keys) << c.event.code << " " << c.event.key;
}

TEST(PageKeys, LeavesTheBrowserItsOwnKeys) {
    const KeyEvent cases[] = {
        {"ShiftLeft", "Shift", false, false, false, true},
        {"ControlLeft", "Control", true, false, false},
        {"KeyR", "r", true, false, false},
        {"KeyW", "w", false, false, true},
        {"ArrowLeft", "ArrowLeft", false, false, true},
        {"Digit1", "1", false, true, false},
        {"Quote", "Dead", false, false, false},
        {"F13", "F13", false, false, false},
        {"Unknown", "Unidentified", false, false, false},
        {"Numpad7", "7", true, false, false},
    };
    for (const KeyEvent& event : cases) {
        EXPECT_EQ(pageKeys::keysFor(event), std::vector<Key>{}) << event.code << " " << event.key;
    }
}
