#pragma once

#include <string>
#include <vector>

// The tape runner's kernels are built for several instruction sets; the best that the machine runs
// is chosen when the first tree is compiled, unless the environment's ZORVANE_ISA names another
// that it runs ("avx512", "avx2" or "sse2"). Trees compiled afterwards use the set chosen then.

// The names of the sets that this build has and this machine runs, best first.
std::vector<std::string> runnableKernelSets();

// Makes name the set in use, for tests and benchmarks; false (and no change) when it is not runnable.
bool useKernelSet(const std::string& name);

std::string kernelSetInUse();
