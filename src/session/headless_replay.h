#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/session/journal.h"

struct HeadlessReplay {
    bool ok = false;
    std::string error;
    std::vector<std::pair<std::string, std::string>> files;
};

// Replays a journal without a display or waiting; files are (name, bytes) of every file the
// session wrote, in the order written (a later write of the same name appears again). Not ok when
// the journal cannot be read (error names the byte) or does not fit this program (error names the
// answer). Once the journal is used up the input ends, so the program quits. It takes about as long
// as the session took to compute its pictures, without its waits; a journal's runs can stand for
// billions of answers, so a server that replays journals from anyone bounds readJournal(...)'s
// journal.answers() first.
HeadlessReplay replayHeadless(std::string_view journal);
// The same for a journal already read, such as one whose answers a server has counted first.
HeadlessReplay replayHeadless(Journal journal);
