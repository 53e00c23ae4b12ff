#pragma once

#include <string>
#include <string_view>

// Why a file's bytes are no tree file at all, told before any parsing, where a line and column
// would only mislead: "empty file" for nothing but white space, "not a tree file (binary)" for a
// control byte other than white space (a NUL, as every image holds). Empty when the bytes may be a
// tree file.
std::string notATreeFile(std::string_view bytes);
