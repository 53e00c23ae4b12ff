// What the program's arguments ask for: --help and --version answer and end, as command-line
// programs do; --replay FILE and --record FILE name session journals; every other argument is
// ignored.
#pragma once

#include <optional>
#include <string>

#include "session/native_session.h"

// The text to print for the first --help, -h or --version among the arguments, if any.
std::optional<std::string> informationAskedFor(int argc, const char* const* argv);

// The journals that --replay FILE and --record FILE name (the last of each); error says which
// option lacks its file.
SessionFiles sessionFilesAskedFor(int argc, const char* const* argv, std::string& error);
