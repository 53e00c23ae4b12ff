#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/session/session_replay.h"

// The keyboard, clock and files of a session being replayed: each answers from the journal, at
// once, as long as it lasts, and then passes every call on to the live service it stands before.
class ReplayingKeyboard final : public Keyboard {
public:
    ReplayingKeyboard(Keyboard& liveKeyboard, SessionReplay& journal) : inner(liveKeyboard), replay(journal) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    bool keyWaitingAfterDwell() override;
    std::string readWord(std::size_t maxLength) override;
    bool answeredFromEndOfInput() const override { return answeredLive && inner.answeredFromEndOfInput(); }

private:
    std::optional<bool> replayedKeyState();

    Keyboard& inner;
    SessionReplay& replay;
    bool answeredLive = false;  // Whether the latest answer was the live keyboard's.
};

// Once the journal is used up the clock runs on from the last time it replayed, at the live
// clock's pace from the moment the replay finished.
class ReplayingClock final : public Clock {
public:
    ReplayingClock(Clock& live, SessionReplay& journal) : inner(live), replay(journal) {}

    std::int32_t hundredths() override;
    std::int64_t milliseconds() override;

    // The replay has finished: the live clock's readings count from now.
    void handOver() { offsetMs = lastMs - inner.milliseconds(); }

private:
    std::int64_t liveMs() { return inner.milliseconds() + offsetMs; }

    Clock& inner;
    SessionReplay& replay;
    std::int64_t lastMs = 0;
    std::int64_t offsetMs = 0;
};

// The files that the replayed part writes are not written again: each goes to `replayed` (name and
// bytes) when the journal says it was placed whole, and its placing gets the journal's result. A
// file still unplaced when the replay finishes is written live.
class ReplayingFiles final : public FileSystem {
public:
    using ReplayedFile = std::function<void(const std::string& name, const std::string& bytes)>;

    ReplayingFiles(FileSystem& live, SessionReplay& journal, ReplayedFile replayed)
        : inner(live), replay(journal), written(std::move(replayed)) {}

    std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) override;
    bool exists(const std::string& name) override;

    FileSystem& live() { return inner; }
    SessionReplay& journal() { return replay; }
    void replayedFile(const std::string& name, const std::string& bytes) {
        if (written) written(name, bytes);
    }

private:
    FileSystem& inner;
    SessionReplay& replay;
    ReplayedFile written;
};

// The three before the live services of one platform; the clock takes over when the replay ends,
// before whatever the replay was told to do then.
struct ReplayingServices {
    ReplayingServices(Keyboard& liveKeyboard, Clock& liveClock, FileSystem& liveFiles, SessionReplay& replay,
                      ReplayingFiles::ReplayedFile replayed = {})
        : keyboard(liveKeyboard, replay), clock(liveClock, replay), files(liveFiles, replay, std::move(replayed)) {
        replay.whenFinished = [this, then = std::move(replay.whenFinished)] {
            clock.handOver();
            if (then) then();
        };
        if (replay.finished()) clock.handOver();
    }
    ReplayingServices(const ReplayingServices&) = delete;
    ReplayingServices& operator=(const ReplayingServices&) = delete;

    ReplayingKeyboard keyboard;
    ReplayingClock clock;
    ReplayingFiles files;
};
