// zorvane-render: saved tree files back to pictures. See docs/zorvane-render.1.in.

#include "platform/posix/ending_signals.h"
#include "render/posix_tool_services.h"
#include "render/renderer.h"

int main(int argc, char** argv) {
    // A signal, a crash or an abort removes the temporary file of the output under way.
    endSignalsThroughExitHooks();
    endFaultsThroughExitHooks();
    PosixToolServices services;
    return runRenderer(argc, argv, services);
}
