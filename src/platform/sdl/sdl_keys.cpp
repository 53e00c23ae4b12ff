#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include "platform/key_decoder.h"

namespace {
std::string extended(std::uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
}  // namespace

namespace sdlKeys {

bool isKeypadDigit(std::int32_t keyCode) { return keyCode >= SDLK_KP_1 && keyCode <= SDLK_KP_0; }

std::string codesForKey(std::int32_t keyCode) {
    if (keyCode >= SDLK_KP_1 && keyCode <= SDLK_KP_9)
        return std::string(1, static_cast<char>('1' + keyCode - SDLK_KP_1));
    if (keyCode >= SDLK_F1 && keyCode <= SDLK_F10)
        return extended(static_cast<std::uint8_t>(scanCode::f1 + keyCode - SDLK_F1));
    switch (keyCode) {
        case SDLK_KP_0: return "0";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "\r";
        case SDLK_ESCAPE: return "\x1b";
        case SDLK_BACKSPACE: return "\b";
        case SDLK_TAB: return "\t";
        case SDLK_UP: return extended(scanCode::up);
        case SDLK_DOWN: return extended(scanCode::down);
        case SDLK_LEFT: return extended(scanCode::left);
        case SDLK_RIGHT: return extended(scanCode::right);
        case SDLK_HOME: return extended(scanCode::home);
        case SDLK_END: return extended(scanCode::end);
        case SDLK_PAGEUP: return extended(scanCode::pageUp);
        case SDLK_PAGEDOWN: return extended(scanCode::pageDown);
        case SDLK_INSERT: return extended(scanCode::insert);
        case SDLK_DELETE: return extended(scanCode::del);
        case SDLK_F11: return extended(scanCode::f11);
        case SDLK_F12: return extended(scanCode::f12);
        default: return {};
    }
}

}  // namespace sdlKeys
