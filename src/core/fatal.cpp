#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/exit_hooks.h"

namespace {
void outOfMemory() { fatalError("Out of memory."); }
}  // namespace

void fatalError(std::string_view line) {
    runExitHooks(ExitCause::error);
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(kFatalExitStatus);
}

void installOutOfMemoryHandler() { std::set_new_handler(outOfMemory); }

void* allocateZeroed(std::size_t bytes) {
    for (;;) {
        if (void* memory = std::calloc(bytes, 1)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
