#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/session/journal.h"

// A journal's answers handed out in order to the replaying services. The replay finishes when the
// last answer is taken, or early when the program asks for an answer of another kind than the next
// one (the journal does not fit the program: failure() says where); from then on the services
// answer live.
class SessionReplay {
public:
    explicit SessionReplay(Journal journal);

    // The next answer, when the journal has one of the kinds asked for.
    std::optional<Answer> take(std::initializer_list<AnswerKind> kinds, const char* asked);

    bool finished() const { return run == answers.runs().size(); }
    const std::string& failure() const { return fault; }
    std::uint64_t replayed() const { return taken; }
    std::uint64_t total() const { return answers.answers(); }

    // Called once, when the replay finishes.
    std::function<void()> whenFinished;
    // Called after every kProgressAnswers answers taken, for a display of how far the replay is.
    static constexpr std::uint64_t kProgressAnswers = 4096;
    std::function<void()> progress;

private:
    void finish();

    Journal answers;
    std::size_t run = 0;
    std::uint64_t takenOfRun = 0;
    std::uint64_t taken = 0;
    std::string fault;
};
