/*
 * Appends answers to a journal until its encoded size passes the bound, and can take back a final
 * key.
 */
#include "platform/session/session_recorder.h"

#include <utility>

SessionRecorder::SessionRecorder(Journal start, std::size_t maxBytes) : kept(std::move(start)), bound(maxBytes) {}

void SessionRecorder::add(const Answer& answer) {
    if (stopped) return;
    kept.append(answer);
    if (kept.encodedSize(programVersion().size()) <= bound) return;
    // The size is known only after appending, so the answer that passed the bound is removed
    // again.
    kept.dropLast();
    stopped = true;
    filled = true;
}

void SessionRecorder::endedByKey() {
    if (stopped || kept.empty()) return;
    if (kept.runs().back().answer.kind == AnswerKind::key) kept.dropLast();
}
