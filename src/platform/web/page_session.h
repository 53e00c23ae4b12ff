#pragma once

#include "platform/platform.h"
#include "platform/session/recording_services.h"
#include "platform/session/replaying_services.h"
#include "platform/session/session_status_line.h"

// Every session in the page is recorded in memory, up to the journal's bound (then the status line
// says that recording stopped), for the page to share as a link. A session that the page was
// opened with (a link's journal) is replayed first, the page showing how far it is, and the
// program then goes on from where it was.
class PageSession {
public:
    // live: the page's services, with its status line.
    explicit PageSession(const Platform& live);
    ~PageSession();
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    Platform services();

private:
    Platform page;
    SessionReplay replay;
    ReplayingServices replaying;
    SessionRecorder recorder;
    RecordingServices recording;
    SessionStatusLine statusLine;
    double lastShownMs = 0;
};
