// Feeds raw terminal bytes to the escape-sequence decoder; the byte 0x1C stands for the escape
// timeout passing. Every named key must be one that the PC's keyboard has.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/key_decoder.h"

namespace {
// The scan codes of every named key with every modifier, and of Alt with every letter.
std::set<std::uint8_t> pcScanCodes() {
    std::set<std::uint8_t> codes;
    for (int name = 0; name < kNamedKeyCount; ++name) {
        for (int held = 0; held < 8; ++held) {
            const KeyModifiers modifiers{(held & 1) != 0, (held & 2) != 0, (held & 4) != 0};
            codes.insert(pcKey(static_cast<NamedKey>(name), modifiers).scanCode);
        }
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) codes.insert(altLetter(letter)->scanCode);
    return codes;
}
const std::set<std::uint8_t> kScanCodes = pcScanCodes();

void drain(KeyDecoder& decoder) {
    while (decoder.hasKey()) {
        const Key key = decoder.takeKey();
        if (key.character == 0 && kScanCodes.count(key.scanCode) == 0) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1C) {
            decoder.timeout();
        } else {
            decoder.feed(data[i]);
        }
        drain(decoder);
    }
    decoder.timeout();
    drain(decoder);
    if (decoder.inSequence()) std::abort();
    return 0;
}
