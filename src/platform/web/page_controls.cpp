#include "platform/web/page_controls.h"

#include <string_view>

namespace {

constexpr std::string_view kKeypadOrder = "789456123";

// The key as KeyboardEvent.key names it: letters in lower case, as typed.
std::string sentKey(char key) {
    if (key == '\r') return "Enter";
    if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
    return std::string(1, key);
}

}  // namespace

std::string pageButtons(const Prompt& prompt) {
    std::string text;
    for (const PromptKey& key : prompt.keys) {
        if (key.lastKey == key.key) {
            text.append(sentKey(key.key)).append("\t").append(keyName(key)).append("\t").append(key.word).append("\n");
            continue;
        }
        for (const char digit : kKeypadOrder) {
            if (digit < key.key || digit > key.lastKey) continue;
            text.append(1, digit).append("\t").append(1, digit).append("\n");
        }
    }
    return text;
}
