#pragma once

#include <cstddef>
#include <string_view>

// The way out when the program cannot go on (memory exhausted): the exit hooks registered to run on
// an error run first (they put the terminal back and remove temporary files), then the line is
// printed on standard error and the process ends with kFatalExitStatus. Nothing else runs, so no
// half-built tree is ever used.
inline constexpr int kFatalExitStatus = 2;

[[noreturn]] void fatalError(std::string_view line);

// Makes every failed allocation end the program through fatalError("Out of memory.").
void installOutOfMemoryHandler();

// Zeroed memory from calloc (fresh pages from the system are zero already) that fails as operator
// new does: while there is none, the new handler runs (installOutOfMemoryHandler's ends the
// program), and without one std::bad_alloc is thrown. Freed with std::free.
void* allocateZeroed(std::size_t bytes);
