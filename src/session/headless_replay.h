#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HeadlessReplay {
    bool ok = false;
    std::string error;
    std::vector<std::pair<std::string, std::string>> files;
};

// Replays a journal without a display or waiting; files are (name, bytes) of every file the
// session wrote, in the order written (a later write of the same name appears again). Not ok when
// the journal cannot be read (error names the byte) or does not fit this program (error names the
// answer). Once the journal is used up the input ends, so the program quits.
HeadlessReplay replayHeadless(std::string_view journal);
