#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A key that means something at a prompt, with the short word that says what it does ("grid").
// key is the code that a press sends: a letter in upper case (either case works), a digit, ' ' or
// '\r'; lastKey ends a run of keys that share the word ('1' to '9' select), else it equals key.
struct PromptKey {
    char key;
    char lastKey;
    std::string word;
    bool operator==(const PromptKey&) const = default;
};

// How a prompt takes its answer.
enum class PromptKind : std::uint8_t {
    anyKey,  // Any key goes on; its keys name the one to offer (Space).
    choice,  // One key of its keys; other keys do nothing or leave the menu.
    line,    // A line typed and ended by Enter, which its keys name.
};

// What the program waits for, set before each wait, for a display that offers the keys as buttons.
struct Prompt {
    PromptKind kind = PromptKind::anyKey;
    std::vector<PromptKey> keys;
    bool operator==(const Prompt&) const = default;
};

// The key as a label shows it: "P", "1-9", "Space", "Enter".
std::string keyName(const PromptKey& key);

// The key first, then its word: "P grid", "1-9 select", "Space go on".
std::string keyLabel(const PromptKey& key);
