#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "picture/palette.h"
#include "platform/prompt.h"
#include "workspace/options.h"

struct Workspace;
struct BeforeCommand;
struct StatusMessage;

// Where a key of the command loop acts: in both modes, or in one of them.
enum class KeyScope : std::uint8_t { both, text, graphics };

// What a command does, given the key that named it (a digit for the one that selects).
using CommandAction = void (*)(Workspace& workspace, std::uint8_t key);
// What the status line says of the command once it ran; empty where the screen tells enough.
using CommandReport = StatusMessage (*)(const Workspace& after, const BeforeCommand& before);

// One command of the command loop: its keys, the modes it acts in, the short word that follows
// the key on the status line and on a button ("P grid"), what it does and what the status line
// says of it (nothing, where report is null). Letters are kept in upper case and work in both
// cases; the digits are one row, key '1' to lastKey '9'.
struct CommandRow {
    char key;
    char lastKey;
    KeyScope scope;
    std::string_view hint;
    CommandAction action;
    CommandReport report;
};

// Every command, in the order in which the status line names the keys of a mode; no key is in two
// rows that act in the same mode.
std::span<const CommandRow> commandRows();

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

// The row that key names in mode; null for a key that names nothing there.
const CommandRow* commandFor(std::uint8_t key, ScreenMode mode);

// The key of the row whose action that is, for messages that name it ("P shows them").
char keyOf(CommandAction action);

// The menu row of key, if any.
template <class Value, std::size_t count>
std::optional<Value> menuChoice(const MenuKey<Value> (&menu)[count], std::uint8_t key) {
    for (const MenuKey<Value>& row : menu) {
        if (row.key == tableKey(key)) return row.value;
    }
    return std::nullopt;
}

// The key of the row in a menu that chooses value.
template <class Value, std::size_t count>
char menuKeyFor(const MenuKey<Value> (&menu)[count], Value value) {
    for (const MenuKey<Value>& row : menu) {
        if (row.value == value) return row.key;
    }
    return '?';
}

// The keys that act in mode, in the table's order, each with its word; M says "breed" when that is
// what it does.
std::vector<PromptKey> commandLabels(ScreenMode mode, MutationType mutationType);

// The keys of the options menu and its submenus, each with the name of what it chooses.
enum class Menu { options, palette, mutationType };
std::vector<PromptKey> menuLabels(Menu menu);
