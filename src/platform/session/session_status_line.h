#pragma once

#include "platform/session/session_recorder.h"
#include "platform/status_line.h"

// The status line of a session being recorded: once the journal is full, every report says that
// the recording has stopped.
class SessionStatusLine final : public StatusLine {
public:
    SessionStatusLine(StatusLine& shown, const SessionRecorder& journal) : inner(shown), recorder(journal) {}

    void report(const Status& status) override;

    // The item added, in a group of its own after the others, giving way after nearly all of them.
    static StatusItem fullItem();

private:
    StatusLine& inner;
    const SessionRecorder& recorder;
};
