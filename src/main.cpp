// Zorvane: breeds pictures from random expressions of X and Y.

#include <cstdio>

#include "command_line.h"
#include "core/fatal.h"
#include "platform/host/host_platform.h"
#include "workspace/program.h"

int main(int argc, char** argv) {
    if (const auto information = informationAskedFor(argc, argv)) {
        // A failed write (standard output full or closed) is reported by the status, as other tools do.
        const bool written = std::fputs(information->c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
        return written ? 0 : 1;
    }
    installOutOfMemoryHandler();
    HostPlatform host;
    return runProgram(host.services());
}
