#include "platform/sdl/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

TEST(SdlKeys, KeysWithoutTextBecomeKeys) {
    struct Case {
        SDL_Keycode code;
        std::uint16_t modifiers;
        std::optional<Key> expected;
        char textToDrop;
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, Key{13, 28}, 0},
        {SDLK_KP_ENTER, KMOD_NONE, Key{13, 28}, 0},
        {SDLK_ESCAPE, KMOD_NONE, Key{27, 1}, 0},
        {SDLK_BACKSPACE, KMOD_NONE, Key{8, 14}, 0},
        {SDLK_TAB, KMOD_NONE, Key{9, 15}, 0},
        {SDLK_UP, KMOD_NONE, Key{0, 72}, 0},
        {SDLK_DOWN, KMOD_NONE, Key{0, 80}, 0},
        {SDLK_LEFT, KMOD_NONE, Key{0, 75}, 0},
        {SDLK_RIGHT, KMOD_NONE, Key{0, 77}, 0},
        {SDLK_HOME, KMOD_NONE, Key{0, 71}, 0},
        {SDLK_END, KMOD_NONE, Key{0, 79}, 0},
        {SDLK_PAGEUP, KMOD_NONE, Key{0, 73}, 0},
        {SDLK_PAGEDOWN, KMOD_NONE, Key{0, 81}, 0},
        {SDLK_INSERT, KMOD_NONE, Key{0, 82}, 0},
        {SDLK_DELETE, KMOD_NONE, Key{0, 83}, 0},
        {SDLK_F1, KMOD_NONE, Key{0, 59}, 0},
        {SDLK_F10, KMOD_NONE, Key{0, 68}, 0},
        {SDLK_F11, KMOD_NONE, Key{0, 133}, 0},
        {SDLK_F12, KMOD_NONE, Key{0, 134}, 0},
        {SDLK_KP_1, KMOD_NONE, Key{'1', 0}, '1'},
        {SDLK_KP_5, KMOD_NUM, Key{'5', 0}, '5'},
        {SDLK_KP_9, KMOD_NONE, Key{'9', 0}, '9'},
        {SDLK_KP_0, KMOD_NONE, Key{'0', 0}, '0'},
        {SDLK_f, KMOD_LALT, Key{0, 33}, 'f'},
        {SDLK_f, KMOD_RALT | KMOD_LSHIFT, Key{0, 33}, 'f'},
        {SDLK_a, KMOD_NONE, std::nullopt, 0},
        {SDLK_a, KMOD_LCTRL, std::nullopt, 0},
        {SDLK_a, KMOD_LCTRL | KMOD_LALT, std::nullopt, 0},
        {SDLK_4, KMOD_LALT, std::nullopt, 0},
        {SDLK_SPACE, KMOD_NONE, std::nullopt, 0},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto got = sdlKeys::keyFor(c.code, c.modifiers);
        const std::string label = std::string(SDL_GetKeyName(c.code)) + " mod " + std::to_string(c.modifiers);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << label;
        if (!got || !c.expected) continue;
        EXPECT_EQ(got->key, *c.expected) << label;
        EXPECT_EQ(got->textToDrop, c.textToDrop) << label;
    }
}

TEST(SdlKeys, OnlyTheTextOfTheSamePressIsDropped) {
    EXPECT_TRUE(sdlKeys::isDroppedText('7', "7"));
    EXPECT_TRUE(sdlKeys::isDroppedText('f', "F")) << "Alt with Shift types the capital";
    EXPECT_FALSE(sdlKeys::isDroppedText('f', "g"));
    EXPECT_FALSE(sdlKeys::isDroppedText('f', "ff"));
    EXPECT_FALSE(sdlKeys::isDroppedText(0, "f")) << "nothing to drop";
    EXPECT_FALSE(sdlKeys::isDroppedText('f', ""));
}
