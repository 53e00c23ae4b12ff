#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/session/session_recorder.h"

// The keyboard, clock and files of a session being recorded: each passes every call on to the
// service it wraps and hands the answer to the recorder, so that nothing above the platform knows
// it is recorded. An answer that came from the end of input stops the recording before it.
class RecordingKeyboard final : public Keyboard {
public:
    RecordingKeyboard(Keyboard& wrapped, SessionRecorder& journal) : inner(wrapped), recorder(journal) {}

    std::uint8_t waitKey() override;
    bool keyWaiting() override;
    bool keyWaitingAfterDwell() override;
    std::string readWord(std::size_t maxLength) override;
    bool answeredFromEndOfInput() const override { return inner.answeredFromEndOfInput(); }

private:
    void keep(const Answer& answer);
    void aboutToWait();

    Keyboard& inner;
    SessionRecorder& recorder;
};

class RecordingClock final : public Clock {
public:
    RecordingClock(Clock& wrapped, SessionRecorder& journal) : inner(wrapped), recorder(journal) {}

    std::int32_t hundredths() override;
    std::int64_t milliseconds() override;

private:
    Clock& inner;
    SessionRecorder& recorder;
};

// Whether a name is taken and how each new file's placing ended are answers too: what the program
// does next depends on them (a taken picture name is retried under a numbered one).
class RecordingFiles final : public FileSystem {
public:
    RecordingFiles(FileSystem& wrapped, SessionRecorder& journal) : inner(wrapped), recorder(journal) {}

    std::unique_ptr<NewFile> create(const std::string& name, FileKind kind) override;
    bool exists(const std::string& name) override;

private:
    FileSystem& inner;
    SessionRecorder& recorder;
};

// The three over the services of one platform.
struct RecordingServices {
    RecordingServices(Keyboard& realKeyboard, Clock& realClock, FileSystem& realFiles, SessionRecorder& recorder)
        : keyboard(realKeyboard, recorder), clock(realClock, recorder), files(realFiles, recorder) {}

    RecordingKeyboard keyboard;
    RecordingClock clock;
    RecordingFiles files;
};
