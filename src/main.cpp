// Zorvane: breeds pictures from random expressions of X and Y.

#include <cstdio>
#include <string>
#include <utility>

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
    std::string optionError;
    const SessionFiles sessionFiles = sessionFilesAskedFor(argc, argv, optionError);
    if (!optionError.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", optionError.c_str());
        return kFatalExitStatus;
    }
    if (sessionFiles.any()) {
        PreparedSession session = prepareSession(sessionFiles);
        if (!session.ok) {
            std::fprintf(stderr, "zorvane: %s\n", session.error.c_str());
            return kFatalExitStatus;
        }
        HostPlatform host;
        return runSession(host.services(), sessionFiles, std::move(session));
    }
    HostPlatform host;
    return runProgram(host.services());
}
