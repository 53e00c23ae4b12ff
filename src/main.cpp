// Zorvane: breeds pictures from random integer expressions of X and Y.

#include "core/fatal.h"
#include "platform/host/host_platform.h"
#include "workspace/program.h"

int main() {
    installOutOfMemoryHandler();
    HostPlatform host;
    const PlatformInstallation installation(host.services());
    return runProgram();
}
