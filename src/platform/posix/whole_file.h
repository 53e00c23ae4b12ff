#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"

// Reads at most maxBytes; a longer file (or an endless one, such as /dev/zero) is not read, with
// an error that says so.
WholeFile readWholeFile(const std::string& path, std::size_t maxBytes);
// Standard input to its end, with the same bound.
WholeFile readStandardInput(std::size_t maxBytes);
