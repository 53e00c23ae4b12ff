// Zorvane: breeds pictures from random expressions of X and Y.

#include <cstdio>

#include "command_line.h"
#include "core/fatal.h"
#include "platform/host/host_platform.h"
#include "platform/posix/ending_signals.h"
#include "workspace/program.h"

namespace {
// Before the constructors of the program's static objects and of the libraries built in, so that an
// allocation that fails in one of them ends the program as any other out of memory does.
__attribute__((constructor(101))) void guardAllocations() { installOutOfMemoryHandler(); }
}  // namespace

int main(int argc, char** argv) {
    endFaultsThroughExitHooks();  // A crash still removes the temporary file of an export under way.
    if (const auto information = informationAskedFor(argc, argv)) {
        // A failed write (standard output full or closed) is reported by the status, as other tools do.
        const bool written = std::fputs(information->c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }
    HostPlatform host;
    return runProgram(host.services());
}
