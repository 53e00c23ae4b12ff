#include "platform/web/page_keys.h"

#include <gtest/gtest.h>

using pageKeys::KeyEvent;

namespace {
std::string scan(char code) { return std::string{'\0', code}; }
}  // namespace

TEST(PageKeys, KeysBecomeTheTerminalsCodes) {
    struct Case {
        KeyEvent event;
        std::string codes;
    };
    const Case cases[] = {
        {{"KeyG", "g", false, false, false}, "g"},
        {{"KeyG", "G", false, false, false}, "G"},
        {{"Digit7", "7", false, false, false}, "7"},
        {{"Space", " ", false, false, false}, " "},
        {{"Period", ".", false, false, false}, "."},
        {{"KeyE", "\xc3\xa9", false, false, false}, "\xc3\xa9"},
        {{"KeyQ", "@", true, true, false}, "@"},
        {{"Enter", "Enter", false, false, false}, "\r"},
        {{"NumpadEnter", "Enter", false, false, false}, "\r"},
        {{"Backspace", "Backspace", false, false, false}, "\b"},
        {{"Escape", "Escape", false, false, false}, "\x1b"},
        {{"Tab", "Tab", false, false, false}, "\t"},
        {{"ArrowUp", "ArrowUp", false, false, false}, scan(72)},
        {{"ArrowDown", "ArrowDown", false, false, false}, scan(80)},
        {{"ArrowLeft", "ArrowLeft", false, false, false}, scan(75)},
        {{"ArrowRight", "ArrowRight", false, false, false}, scan(77)},
        {{"Home", "Home", false, false, false}, scan(71)},
        {{"End", "End", false, false, false}, scan(79)},
        {{"PageUp", "PageUp", false, false, false}, scan(73)},
        {{"PageDown", "PageDown", false, false, false}, scan(81)},
        {{"Insert", "Insert", false, false, false}, scan(82)},
        {{"Delete", "Delete", false, false, false}, scan(83)},
        {{"F1", "F1", false, false, false}, scan(59)},
        {{"F5", "F5", false, false, false}, scan(63)},
        {{"F10", "F10", false, false, false}, scan(68)},
        {{"F11", "F11", false, false, false}, scan(static_cast<char>(133))},
        {{"F12", "F12", false, false, false}, scan(static_cast<char>(134))},
        {{"Numpad7", "7", false, false, false}, "7"},
        {{"Numpad7", "Home", false, false, false}, "7"},
        {{"Numpad0", "Insert", false, false, false}, "0"},
        {{"NumpadDecimal", "Delete", false, false, false}, scan(83)},
        {{"NumpadAdd", "+", false, false, false}, "+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageKeys::codesForKey(c.event), c.codes) << c.event.code << " " << c.event.key;
}

TEST(PageKeys, LeavesTheBrowserItsOwnKeys) {
    const KeyEvent cases[] = {
        {"ShiftLeft", "Shift", false, false, false},
        {"ControlLeft", "Control", true, false, false},
        {"KeyR", "r", true, false, false},
        {"KeyW", "w", false, false, true},
        {"KeyF", "f", false, true, false},
        {"ArrowLeft", "ArrowLeft", false, true, false},
        {"Quote", "Dead", false, false, false},
        {"F13", "F13", false, false, false},
        {"Unknown", "Unidentified", false, false, false},
        {"Numpad7", "7", true, false, false},
    };
    for (const KeyEvent& event : cases) EXPECT_EQ(pageKeys::codesForKey(event), "") << event.code << " " << event.key;
}
