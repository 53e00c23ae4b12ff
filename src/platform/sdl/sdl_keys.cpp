#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

namespace {

std::optional<NamedKey> namedKeyFor(std::int32_t keyCode) {
    if (keyCode >= SDLK_F1 && keyCode <= SDLK_F12) {
        return static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + keyCode - SDLK_F1);
    }
    switch (keyCode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return NamedKey::enter;
        case SDLK_ESCAPE: return NamedKey::escape;
        case SDLK_BACKSPACE: return NamedKey::backspace;
        case SDLK_TAB: return NamedKey::tab;
        case SDLK_UP: return NamedKey::up;
        case SDLK_DOWN: return NamedKey::down;
        case SDLK_LEFT: return NamedKey::left;
        case SDLK_RIGHT: return NamedKey::right;
        case SDLK_HOME: return NamedKey::home;
        case SDLK_END: return NamedKey::end;
        case SDLK_PAGEUP: return NamedKey::pageUp;
        case SDLK_PAGEDOWN: return NamedKey::pageDown;
        case SDLK_INSERT: return NamedKey::insert;
        case SDLK_DELETE: return NamedKey::del;
        default: return std::nullopt;
    }
}

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

namespace sdlKeys {

std::optional<WindowKey> keyFor(std::int32_t keyCode, std::uint16_t modifiers) {
    if (keyCode >= SDLK_KP_1 && keyCode <= SDLK_KP_0) {
        const char digit = keyCode == SDLK_KP_0 ? '0' : static_cast<char>('1' + keyCode - SDLK_KP_1);
        return WindowKey{characterKey(static_cast<std::uint8_t>(digit)), digit};
    }
    const KeyModifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
    if (const std::optional<NamedKey> name = namedKeyFor(keyCode)) return WindowKey{pcKey(*name, held), 0};
    // Alt with Ctrl is AltGr on some systems, which types its character.
    const bool letter = keyCode >= SDLK_a && keyCode <= SDLK_z;
    if (letter && held.alt && !held.control) {
        const char typed = static_cast<char>(keyCode);
        return WindowKey{*altLetter(typed), typed};
    }
    return std::nullopt;
}

bool isDroppedText(char textToDrop, const char* text) {
    return textToDrop != 0 && text[0] != 0 && text[1] == 0 && lowerCase(text[0]) == textToDrop;
}

}  // namespace sdlKeys
