#pragma once

#include "picture/private/tape.h"

// The kernels that run two instructions in one loop. Each operation but division has its
// specialisations of the three choices below, compiled in a file of its own for each instruction set
// (pair_kernels.cpp.in), in the namespace of the set.
namespace tape {
namespace ZORVANE_KERNEL_ISA {

// The kernel of two instructions other than divisions in one loop, second(first(a, b), c) or, when
// !firstOnLeft, second(c, first(a, b)); null where no kernel is made for the shapes. aLanes and
// bLanes tell whether first's operands are rows of lanes, cLanes whether c is. A unary first reads
// a alone, a unary second first's result alone.
template <Operation first>
Kernel pairKernelFor(bool aLanes, bool bLanes, Operation second, bool cLanes, bool firstOnLeft);

// The kernel of an instruction `first` and a division in one loop, first(a, b) / c or, when
// !intoDividend, c / first(a, b).
template <Operation first>
Kernel thenDivideKernelFor(bool aLanes, bool bLanes, bool cLanes, bool intoDividend);

// The kernel of a division of a row of divisors and an instruction `second` in one loop,
// second(a / b, c) or, when !quotientOnLeft, second(c, a / b).
template <Operation second>
Kernel divideThenKernelFor(bool aLanes, bool cLanes, bool quotientOnLeft);

#define ZORVANE_KERNELS_OF(operation)                                   \
    template <>                                                         \
    Kernel pairKernelFor<operation>(bool, bool, Operation, bool, bool); \
    template <>                                                         \
    Kernel thenDivideKernelFor<operation>(bool, bool, bool, bool);      \
    template <>                                                         \
    Kernel divideThenKernelFor<operation>(bool, bool, bool);
ZORVANE_KERNELS_OF(Operation::add)
ZORVANE_KERNELS_OF(Operation::subtract)
ZORVANE_KERNELS_OF(Operation::multiply)
ZORVANE_KERNELS_OF(Operation::bitAnd)
ZORVANE_KERNELS_OF(Operation::bitOr)
ZORVANE_KERNELS_OF(Operation::bitXor)
ZORVANE_KERNELS_OF(Operation::negate)
ZORVANE_KERNELS_OF(Operation::absolute)
#undef ZORVANE_KERNELS_OF

}  // namespace ZORVANE_KERNEL_ISA
}  // namespace tape
