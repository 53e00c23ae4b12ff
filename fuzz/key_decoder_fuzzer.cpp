// Feeds raw terminal bytes to the escape-sequence decoder; the byte 0x1C stands for the escape
// timeout passing. Every extended key must be 0 followed by a scan code the keyboard has.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/key_decoder.h"

namespace {
const std::set<std::uint8_t> kScanCodes = {59,  60, 61, 62, 63, 64, 65, 66, 67, 68, 133,
                                           134, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};

void drain(KeyDecoder& decoder) {
    while (decoder.hasKey()) {
        if (decoder.takeKey() != 0) continue;
        if (!decoder.hasKey() || kScanCodes.count(decoder.takeKey()) == 0) std::abort();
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
