#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/palette.h"
#include "workspace/options.h"

// What a key does in a screen mode.
enum class Command {
    none,
    selectTree,
    mutate,
    newTrees,
    newSeed,
    quit,
    displayTree,
    enterGraphics,
    options,
    writeTree,
    autoEvolve,
    drawFullScreen,
    drawGrid,
    returnToText,
    exportPicture,
};

// Where a key of the command loop acts: in both modes, or in one of them.
enum class KeyScope : std::uint8_t { both, text, graphics };

// One row of the command loop's keys. Letters are kept in upper case and work in both cases; the
// digits are one row, key '1' to lastKey '9'. hint is the short word that follows the key on the
// status line and on a button ("P grid"). The rows are in the order in which the status line names
// the keys of a mode; no key is in two rows that act in the same mode.
struct CommandKey {
    char key;
    char lastKey;
    KeyScope scope;
    Command command;
    std::string_view hint;
};

inline constexpr CommandKey kCommandKeys[] = {
    {'P', 'P', KeyScope::graphics, Command::drawGrid, "grid"},
    {'D', 'D', KeyScope::graphics, Command::drawFullScreen, "full"},
    {'1', '9', KeyScope::both, Command::selectTree, "select"},
    {'M', 'M', KeyScope::both, Command::mutate, "mutate"},
    {'A', 'A', KeyScope::graphics, Command::autoEvolve, "auto"},
    {'W', 'W', KeyScope::graphics, Command::exportPicture, "export"},
    {'T', 'T', KeyScope::graphics, Command::returnToText, "text"},
    {'Q', 'Q', KeyScope::both, Command::quit, "quit"},
    {'N', 'N', KeyScope::both, Command::newTrees, "new"},
    {'R', 'R', KeyScope::both, Command::newSeed, "seed"},
    {'G', 'G', KeyScope::text, Command::enterGraphics, "graphics"},
    {'D', 'D', KeyScope::text, Command::displayTree, "show"},
    {'O', 'O', KeyScope::text, Command::options, "options"},
    {'W', 'W', KeyScope::text, Command::writeTree, "write"},
};

// The options menu's choices, one key deep, and the keys of its two submenus.
enum class OptionChoice { palette, fileName, mutationType };

template <class Value>
struct MenuKey {
    char key;  // Upper case; works in both cases.
    Value value;
};

inline constexpr MenuKey<OptionChoice> kOptionKeys[] = {
    {'P', OptionChoice::palette}, {'F', OptionChoice::fileName}, {'U', OptionChoice::mutationType}};
inline constexpr MenuKey<Palette> kPaletteKeys[] = {{'G', Palette::grey}, {'4', Palette::bands}, {'R', Palette::cube}};
inline constexpr MenuKey<MutationType> kMutationKeys[] = {{'P', MutationType::point},
                                                          {'A', MutationType::add},
                                                          {'S', MutationType::subtract},
                                                          {'R', MutationType::random},
                                                          {'G', MutationType::breed}};

// A key code as the tables hold it: ASCII letters in upper case, every other code as it is.
constexpr char tableKey(std::uint8_t key) {
    return static_cast<char>(key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key);
}

// Whether a key of that scope acts in mode.
bool actsIn(KeyScope scope, ScreenMode mode);

// The command that key names in mode; Command::none for a key that names nothing there.
Command commandFor(std::uint8_t key, ScreenMode mode);

// The menu row of key, if any.
template <class Value, std::size_t count>
std::optional<Value> menuChoice(const MenuKey<Value> (&menu)[count], std::uint8_t key) {
    for (const MenuKey<Value>& row : menu) {
        if (row.key == tableKey(key)) return row.value;
    }
    return std::nullopt;
}

// A key with its label, key first and then a short word ("M breed", "1-9 select", "4 bands"), for
// the status line and for buttons. key is what a button sends (for the digits, the first of them).
struct KeyLabel {
    char key;
    char lastKey;
    std::string label;
};

// The keys that act in mode, in the table's order, labelled as above; M says "breed" when that is
// what it does.
std::vector<KeyLabel> commandLabels(ScreenMode mode, MutationType mutationType);

// The keys of the options menu and its submenus, labelled with the names of what they choose.
enum class Menu { options, palette, mutationType };
std::vector<KeyLabel> menuLabels(Menu menu);
