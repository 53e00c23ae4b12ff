#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/session/journal.h"

// The journal files that --replay and --record name; empty when not asked for.
struct SessionFiles {
    std::string replay;
    std::string record;

    bool any() const { return !replay.empty() || !record.empty(); }
};

// What was read before the program starts: the journal to replay, and whether the record file can
// be written. Not ok with a message naming the file and the place ("FILE: byte 17: ...").
struct PreparedSession {
    bool ok = false;
    std::string error;
    Journal replay;
};

PreparedSession prepareSession(const SessionFiles& files);

// The whole run over the live services, replaying the prepared journal first and recording into
// the record file as asked: the record file is written whole each time the program waits for a
// key once any replay is over, and at the end. A replayed journal that does not fit the program
// ends it through fatalError (status 2), naming the answer. Returns the program's exit status.
int runSession(const Platform& live, const SessionFiles& files, PreparedSession prepared);
