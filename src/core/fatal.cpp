#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
FatalHook fatalHook = nullptr;

void outOfMemory() { fatalError("Out of memory."); }
}  // namespace

void setFatalHook(FatalHook hook) { fatalHook = hook; }

void fatalError(std::string_view line) {
    if (fatalHook != nullptr) fatalHook();
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(kFatalExitStatus);
}

void installOutOfMemoryHandler() { std::set_new_handler(outOfMemory); }
