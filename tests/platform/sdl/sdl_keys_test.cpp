#include "platform/sdl/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(SdlKeys, KeysWithoutTextBecomePcCodes) {
    struct Case {
        SDL_Keycode key;
        std::string codes;
    };
    const Case cases[] = {
        {SDLK_RETURN, "\r"},
        {SDLK_KP_ENTER, "\r"},
        {SDLK_ESCAPE, "\x1b"},
        {SDLK_BACKSPACE, "\b"},
        {SDLK_TAB, "\t"},
        {SDLK_UP, std::string("\0\x48", 2)},
        {SDLK_DOWN, std::string("\0\x50", 2)},
        {SDLK_LEFT, std::string("\0\x4b", 2)},
        {SDLK_RIGHT, std::string("\0\x4d", 2)},
        {SDLK_HOME, std::string("\0\x47", 2)},
        {SDLK_END, std::string("\0\x4f", 2)},
        {SDLK_PAGEUP, std::string("\0\x49", 2)},
        {SDLK_PAGEDOWN, std::string("\0\x51", 2)},
        {SDLK_INSERT, std::string("\0\x52", 2)},
        {SDLK_DELETE, std::string("\0\x53", 2)},
        {SDLK_F1, std::string("\0\x3b", 2)},
        {SDLK_F10, std::string("\0\x44", 2)},
        {SDLK_F11, std::string("\0\x85", 2)},
        {SDLK_F12, std::string("\0\x86", 2)},
        {SDLK_KP_1, "1"},
        {SDLK_KP_5, "5"},
        {SDLK_KP_9, "9"},
        {SDLK_a, ""},
        {SDLK_4, ""},
        {SDLK_SPACE, ""},
        {SDLK_LSHIFT, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sdlKeys::codesForKey(c.key), c.codes) << SDL_GetKeyName(c.key);
    EXPECT_TRUE(sdlKeys::isKeypadDigit(SDLK_KP_7));
    EXPECT_FALSE(sdlKeys::isKeypadDigit(SDLK_7));
}
