#include "platform/prompt.h"

namespace {
std::string nameOf(char key) {
    if (key == ' ') return "Space";
    if (key == '\r') return "Enter";
    return std::string(1, key);
}
}  // namespace

std::string keyName(const PromptKey& key) {
    if (key.lastKey == key.key) return nameOf(key.key);
    return nameOf(key.key) + "-" + nameOf(key.lastKey);
}

std::string keyLabel(const PromptKey& key) { return keyName(key) + " " + key.word; }
