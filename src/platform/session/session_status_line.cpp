/*
 * Passes each status on unchanged until the recorder is full, then adds a notice to a copy.
 */
#include "platform/session/session_status_line.h"

StatusItem SessionStatusLine::fullItem() { return {"session recording stopped: 1 MB", 255, 1}; }

void SessionStatusLine::report(const Status& status) {
    if (!recorder.full()) return inner.report(status);
    Status told = status;
    told.items.push_back(fullItem());
    inner.report(told);
}
