#include "picture/kernel_sets.h"

#include <atomic>
#include <cstdlib>

#include "picture/private/kernel_set.h"

// The C library's header is C: clang's C++ does not take its _Bool.
#if ZORVANE_KERNELS_X86 && __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#define ZORVANE_LIBC_CPU_FEATURES 1
#include <sys/platform/x86.h>
#endif

namespace tape {

#if ZORVANE_KERNELS_X86
namespace avx512 {
extern const KernelSet kernelSet;
}
namespace avx2 {
extern const KernelSet kernelSet;
}
namespace sse2 {
extern const KernelSet kernelSet;
}
#else
namespace generic {
extern const KernelSet kernelSet;
}
#endif

namespace {

#if ZORVANE_KERNELS_X86
// The C library has asked the processor (and the system, for the wide registers' state) at start;
// asking again through the compiler's runtime cost a tenth of a millisecond of every start under
// a hypervisor, where each question to the processor leaves the virtual machine.
#if ZORVANE_LIBC_CPU_FEATURES
bool hasAvx512() {
    return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512VL) && CPU_FEATURE_ACTIVE(AVX512BW) &&
           CPU_FEATURE_ACTIVE(AVX512DQ);
}
bool hasAvx2() { return CPU_FEATURE_ACTIVE(AVX2); }
#else
bool hasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
}
bool hasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif
#endif

// The sets that the machine runs, best first.
std::vector<const KernelSet*> runnable() {
#if ZORVANE_KERNELS_X86
    std::vector<const KernelSet*> sets;
    if (hasAvx512()) sets.push_back(&avx512::kernelSet);
    if (hasAvx2()) sets.push_back(&avx2::kernelSet);
    sets.push_back(&sse2::kernelSet);
    return sets;
#else
    return {&generic::kernelSet};
#endif
}

const std::vector<const KernelSet*>& runnableSets() {
    static const std::vector<const KernelSet*> sets = runnable();
    return sets;
}

const KernelSet* named(const std::string& name) {
    for (const KernelSet* set : runnableSets()) {
        if (name == set->name) return set;
    }
    return nullptr;
}

// The best set, or the one that ZORVANE_ISA names when the machine runs it.
const KernelSet* chosenAtStart() {
    const char* asked = std::getenv("ZORVANE_ISA");
    const KernelSet* set = asked != nullptr ? named(asked) : nullptr;
    return set != nullptr ? set : runnableSets().front();
}

std::atomic<const KernelSet*>& inUse() {
    static std::atomic<const KernelSet*> set{chosenAtStart()};
    return set;
}

}  // namespace

const KernelSet& kernelsInUse() { return *inUse().load(std::memory_order_relaxed); }

}  // namespace tape

std::vector<std::string> runnableKernelSets() {
    std::vector<std::string> names;
    for (const tape::KernelSet* set : tape::runnableSets()) names.emplace_back(set->name);
    return names;
}

bool useKernelSet(const std::string& name) {
    const tape::KernelSet* set = tape::named(name);
    if (set != nullptr) tape::inUse().store(set, std::memory_order_relaxed);
    return set != nullptr;
}

std::string kernelSetInUse() { return tape::kernelsInUse().name; }
