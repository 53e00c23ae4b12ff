#pragma once

#include <string_view>

// Writes every byte to a descriptor, again after an interruption. Gives 0 when all are written, else
// the error number (EIO when the descriptor takes nothing). Safe in a signal handler.
int writeAll(int descriptor, std::string_view bytes);
