#pragma once

#include <string>
#include <vector>

class ToolServices;

// The work of zorvane-render on the services given: reads its options (arguments excludes the
// program's name), renders every tree file given into its own image or into one contact sheet, and
// reports on standard error. Returns the exit status: 0 when done, 1 when an output could not be written, 2 for bad
// usage or a bad input file. An output appears whole or not at all, and a sheet only when every
// file could be read.
int runRenderer(const std::vector<std::string>& arguments, ToolServices& services);

// The same from main's arguments, copied where memory that runs out is reported as it is above.
int runRenderer(int argc, const char* const* argv, ToolServices& services);
