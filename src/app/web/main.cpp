// Zorvane in a web page: the same program over the page's services.

#include <emscripten.h>

#include <string>

#include "app/web/page_keys_table.h"
#include "core/exit_hooks.h"
#include "core/fatal.h"
#include "platform/web/page_platform.h"
#include "platform/web/page_session.h"
#include "workspace/program.h"

namespace {
EM_JS(void, showEnded, (const char* line), { Module.page.ended(UTF8ToString(line)); });

// The page's farewell, which offers to start again. Out of memory the program stops where it is.
void farewell(ExitCause cause, void*) {
    showEnded(cause == ExitCause::error ? "The program ran out of memory and has ended." : "The program has ended.");
}
}  // namespace

int main() {
    installOutOfMemoryHandler();
    addExitHook(farewell, nullptr, true);
    int status = 0;
    {
        PagePlatform page;
        PageSession session(page.services());
        status = runProgram(session.services());
    }
    // The page's runtime stays alive after main returns, so the hooks of a normal exit run here.
    runExitHooks(ExitCause::normal);
    return status;
}

// The page's keys table, for its help: every prompt and its keys, from the command table that the
// buttons and the status line are made from.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvanePageKeysTable() {
    static const std::string table = pageKeysTable();
    return table.c_str();
}
