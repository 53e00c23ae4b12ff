#include "platform/key.h"

#include <string_view>

namespace {

// The PC's codes for one named key, plain and with each modifier.
struct PcCodes {
    Key plain, shift, control, alt;
};

constexpr Key named(std::uint8_t scanCode) { return Key{0, scanCode}; }

// A function key: F1 to F10 have their scan codes in four runs of ten, F11 and F12 in one run of
// eight, two by two.
constexpr PcCodes functionKey(int number) {
    if (number <= 10) {
        const auto at = [number](int first) { return named(static_cast<std::uint8_t>(first + number - 1)); };
        return {at(59), at(84), at(94), at(104)};
    }
    const auto at = [number](int first) { return named(static_cast<std::uint8_t>(first + number - 11)); };
    return {at(133), at(135), at(137), at(139)};
}

// In NamedKey's order.
constexpr PcCodes kPcCodes[kNamedKeyCount] = {
    {{13, 28}, {13, 28}, {10, 28}, named(28)},       // enter
    {{27, 1}, {27, 1}, {27, 1}, named(1)},           // escape
    {{8, 14}, {8, 14}, {127, 14}, named(14)},        // backspace
    {{9, 15}, named(15), named(148), named(165)},    // tab
    {named(72), named(72), named(141), named(152)},  // up
    {named(80), named(80), named(145), named(160)},  // down
    {named(75), named(75), named(115), named(155)},  // left
    {named(77), named(77), named(116), named(157)},  // right
    {named(71), named(71), named(119), named(151)},  // home
    {named(79), named(79), named(117), named(159)},  // end
    {named(73), named(73), named(132), named(153)},  // pageUp
    {named(81), named(81), named(118), named(161)},  // pageDown
    {named(82), named(82), named(146), named(162)},  // insert
    {named(83), named(83), named(147), named(163)},  // del
    functionKey(1),
    functionKey(2),
    functionKey(3),
    functionKey(4),
    functionKey(5),
    functionKey(6),
    functionKey(7),
    functionKey(8),
    functionKey(9),
    functionKey(10),
    functionKey(11),
    functionKey(12),
};

// The letter keys of the PC keyboard's three rows, each row's scan codes in a run.
struct LetterRow {
    std::string_view letters;
    std::uint8_t firstScanCode;
};
constexpr LetterRow kLetterRows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};

}  // namespace

Key pcKey(NamedKey name, KeyModifiers held) {
    const PcCodes& codes = kPcCodes[static_cast<int>(name)];
    if (held.alt) return codes.alt;
    if (held.control) return codes.control;
    if (held.shift) return codes.shift;
    return codes.plain;
}

std::optional<Key> altLetter(char letter) {
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (const LetterRow& row : kLetterRows) {
        const std::size_t at = row.letters.find(lower);
        if (at != std::string_view::npos) return named(static_cast<std::uint8_t>(row.firstScanCode + at));
    }
    return std::nullopt;
}
