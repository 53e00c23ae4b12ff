/*
 * Hands out a journal's answers one at a time by walking its runs, each an answer with a repeat
 * count, until the last is taken or a request does not match the next kind.
 */
#include "platform/session/session_replay.h"

#include <algorithm>
#include <utility>

namespace {

const char* kindName(AnswerKind kind) {
    switch (kind) {
        case AnswerKind::noKey:
        case AnswerKind::keyWaiting: return "a key test";
        case AnswerKind::key: return "a key";
        case AnswerKind::word: return "a typed word";
        case AnswerKind::hundredths:
        case AnswerKind::milliseconds: return "a clock reading";
        case AnswerKind::nameFree:
        case AnswerKind::nameTaken: return "whether a name is taken";
        case AnswerKind::placed: return "a file's placing";
    }
    return "an answer";
}

}  // namespace

SessionReplay::SessionReplay(Journal journal) : answers(std::move(journal)) {}

std::optional<Answer> SessionReplay::take(std::initializer_list<AnswerKind> kinds, const char* asked) {
    if (finished()) return std::nullopt;
    const AnswerRun& next = answers.runs()[run];
    if (std::find(kinds.begin(), kinds.end(), next.answer.kind) == kinds.end()) {
        fault = "answer " + std::to_string(taken + 1) + ": the program asked for " + asked + ", but the journal has " +
                kindName(next.answer.kind) + " there; the journal does not fit this session";
        // Moving to the end makes finished() true, so every later take() returns nothing and the
        // services answer live.
        run = answers.runs().size();
        finish();
        return std::nullopt;
    }
    Answer answer = next.answer;
    if (++taken % kProgressAnswers == 0 && progress) progress();
    // A run with a count of 3 gives its answer three times; the third resets takenOfRun and moves
    // on to the next run.
    if (++takenOfRun == next.count) {
        takenOfRun = 0;
        ++run;
        if (finished()) finish();
    }
    return answer;
}

void SessionReplay::finish() {
    // The member is emptied before the call, so the callback cannot run a second time.
    if (whenFinished) std::exchange(whenFinished, nullptr)();
}
