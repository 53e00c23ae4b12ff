#pragma once

#include <cstddef>
#include <functional>

#include "platform/session/journal.h"

// Keeps the journal of a session as the recording services hand it their answers. It stops for
// good at the end of input, or when the journal would grow past its bound (it is then full): what
// it holds is always a whole journal of the session up to that point.
class SessionRecorder {
public:
    // The journal begins with start's answers (a replayed session recorded on).
    explicit SessionRecorder(Journal start = {}, std::size_t maxBytes = kMaxJournalBytes);

    void add(const Answer& answer);
    void stop() { stopped = true; }
    bool recording() const { return !stopped; }
    bool full() const { return filled; }

    // The run ended with the key that quit it: that key is taken away, so that a replay stops just
    // before it. Nothing is taken once recording had stopped, since that key was never added.
    void endedByKey();

    const Journal& journal() const { return kept; }
    std::string bytes() const { return kept.encode(programVersion()); }

    // Called whenever the program is about to wait for the person: the moment to keep the journal
    // somewhere, a command having just ended.
    std::function<void()> waiting;

private:
    Journal kept;
    std::size_t bound;
    bool stopped = false;
    bool filled = false;
};
