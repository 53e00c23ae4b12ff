// What the program's arguments ask for. It takes no options: --help and --version answer and end,
// as command-line programs do; every other argument is ignored.
#pragma once

#include <optional>
#include <string>

// The text to print for the first --help, -h or --version among the arguments, if any.
std::optional<std::string> informationAskedFor(int argc, const char* const* argv);
