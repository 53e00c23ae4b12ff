// zorvane-render: saved tree files back to pictures. See docs/zorvane-render.1.in.

#include <string>
#include <vector>

#include "platform/posix/ending_signals.h"
#include "render/renderer.h"

int main(int argc, char** argv) {
    endSignalsThroughExitHooks();  // A signal removes the temporary file of the output under way.
    return runRenderer(std::vector<std::string>(argv + 1, argv + argc));
}
