#pragma once

#include <cstdint>
#include <string>

struct Workspace;

// The longest fileName, typed or numbered: with ".tga" and the largest image number (ten digits) it
// fits in 255 characters.
inline constexpr std::size_t kMaxFileNameLength = 255 - 4 - 10;

// The name tried when fileName.tga cannot be created: counter written over as many of name's last
// characters as counter - 1 has digits, so that each number replaces the one before (OutPut, OutPu1,
// OutPu2, ..., OutPu10); from counter - 1 = 1000 on it is appended. A name too short to hold the
// replaced characters keeps none of them; a result longer than kMaxFileNameLength keeps fewer of
// name's characters so that the number still ends the name.
std::string numberedFileName(const std::string& name, std::int32_t counter);

// W in graphics mode: writes the selected tree's picture to fileName.tga (under a numbered name if
// that file cannot be created), then its tree file under the same base name.
void writeTargaFile(Workspace& workspace);
