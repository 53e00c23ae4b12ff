// Zorvane in a web page: the same program over the page's services.

#include <emscripten.h>

#include "core/fatal.h"
#include "platform/web/page_platform.h"
#include "workspace/program.h"

namespace {
EM_JS(void, showEnded, (int status), { Module.page.ended(status); });
}  // namespace

int main() {
    installOutOfMemoryHandler();
    int status = 0;
    {
        PagePlatform page;
        const PlatformInstallation installation(page.services());
        status = runProgram();
    }
    showEnded(status);
    return status;
}
