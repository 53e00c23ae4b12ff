// Zorvane: breeds pictures from random integer expressions of X and Y.

#include "core/fatal.h"
#include "platform/host/host_platform.h"
#include "platform/posix/terminal_session.h"
#include "workspace/program.h"

int main() {
    installOutOfMemoryHandler();
    terminal::start();
    int status = 0;
    {
        HostPlatform host;
        const PlatformInstallation installation(host.services());
        status = runProgram();
    }
    terminal::restore();
    return status;
}
