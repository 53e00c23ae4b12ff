#pragma once

#include "picture/private/tape.h"

// Every kernel of the tape runner, built once for each instruction set that the build has; the
// runner takes its kernels from the set in use (picture/kernel_sets.h). The set also has the
// Targa export's conversion of a row to pixels, which is as hot as a kernel there.
namespace tape {

struct KernelSet {
    const char* name;
    // The kernel of one instruction; aLanes and bLanes tell whether its operands are rows of lanes.
    Kernel (*single)(Operation operation, bool aLanes, bool bLanes);
    // Two instructions in one loop: second(first(a, b), c) or, when !firstOnLeft, second(c, first(a,
    // b)); a unary second reads first's result alone. Null where no kernel is made for the shapes.
    Kernel (*pair)(Operation first, bool aLanes, bool bLanes, Operation second, bool cLanes, bool firstOnLeft);
    // first(a, b) / c or, when !intoDividend, c / first(a, b).
    Kernel (*thenDivide)(Operation first, bool aLanes, bool bLanes, bool cLanes, bool intoDividend);
    // second(a / b, c) or, when !quotientOnLeft, second(c, a / b), for a row of divisors b.
    Kernel (*divideThen)(bool aLanes, Operation second, bool cLanes, bool quotientOnLeft);
    // The grey true-colour pixels of count values: each value's low byte three times, into
    // out[0 .. 3 * count).
    void (*greyPixels)(const std::int32_t* values, std::int32_t count, char* out);
};

// The set that new steps take their kernels from.
const KernelSet& kernelsInUse();

}  // namespace tape
