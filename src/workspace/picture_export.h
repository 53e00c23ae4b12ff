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

// W in graphics mode: writes the selected tree's picture to a new file and gives it the name
// fileName.tga, or when that cannot be created the first numbered name not taken by an existing file
// (at most 10,000 tried per W; any failure other than a taken name ends the search), without ever
// replacing a file; then its tree file under the same base name. When no image could be written and
// the last name tried holds an image from before, no tree file is written either, so an old picture
// never gets a tree that does not match it. workspace.written says what was written and why not.
void writeTargaFile(Workspace& workspace);
