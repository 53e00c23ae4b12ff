#include "platform/web/tree_link.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kPrefix = "tree=";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Each character's six bits, or -1 for one outside the alphabet.
constexpr std::array<std::int8_t, 256> kValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}();

}  // namespace

namespace treeLink {

std::string fragmentOf(std::string_view treeFile) {
    std::string text(kPrefix);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : treeFile) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text.push_back(kAlphabet[(bits >> held) & 63]);
        }
    }
    if (held > 0) text.push_back(kAlphabet[(bits << (6 - held)) & 63]);
    return text;
}

Decoded decode(std::string_view fragment) {
    if (fragment.starts_with('#')) fragment.remove_prefix(1);
    if (!fragment.starts_with(kPrefix)) return {{}, "The address holds no tree: it does not end in #tree=..."};
    fragment.remove_prefix(kPrefix.size());
    Decoded decoded;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < fragment.size(); ++i) {
        const std::int8_t value = kValues[static_cast<unsigned char>(fragment[i])];
        if (value < 0) {
            return {{},
                    "The link is damaged: character " + std::to_string(kPrefix.size() + i + 1) +
                        " of its tree is not part of a link"};
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            decoded.treeFile.push_back(static_cast<char>((bits >> held) & 255));
        }
    }
    return decoded;
}

}  // namespace treeLink
