/*
 * Wraps the keyboard, the clock and the files so that what the inner service answers goes to one
 * SessionRecorder before the caller gets it. Calls that only send output pass straight through.
 * The order of recording is the order of the calls, which replay depends on.
 */
#include "platform/session/recording_services.h"

namespace {

// Number and text stay at their defaults, so repeated states compare equal and can share a run.
Answer keyState(bool waiting) { return {waiting ? AnswerKind::keyWaiting : AnswerKind::noKey, 0, {}}; }

class RecordingFile final : public NewFile {
public:
    RecordingFile(std::unique_ptr<NewFile> wrapped, SessionRecorder& journal)
        : inner(std::move(wrapped)), recorder(journal) {}

    bool isOpen() const override { return inner->isOpen(); }
    void write(std::string_view bytes) override { inner->write(bytes); }
    void flush() override { inner->flush(); }
    FileResult place(const std::string& name, Placement how) override {
        FileResult result = inner->place(name, how);
        // Cut because a journal's reader refuses a longer error; the caller still gets the whole
        // text.
        recorder.add(
            {AnswerKind::placed, static_cast<std::int64_t>(result.kind), result.error.substr(0, kMaxErrorLength)});
        return result;
    }

private:
    std::unique_ptr<NewFile> inner;
    SessionRecorder& recorder;
};

}  // namespace

// Runs after the inner call. An answer that came from the end of input is not recorded, and
// recording stops there.
void RecordingKeyboard::keep(const Answer& answer) {
    if (inner.answeredFromEndOfInput()) {
        recorder.stop();
        return;
    }
    recorder.add(answer);
}

// Called before the inner wait, so the callback sees the recorder without the answer still to
// come.
void RecordingKeyboard::aboutToWait() {
    if (recorder.waiting) recorder.waiting();
}

std::uint8_t RecordingKeyboard::waitKey() {
    aboutToWait();
    const std::uint8_t code = inner.waitKey();
    keep({AnswerKind::key, code, {}});
    return code;
}

bool RecordingKeyboard::keyWaiting() {
    const bool waiting = inner.keyWaiting();
    keep(keyState(waiting));
    return waiting;
}

bool RecordingKeyboard::keyWaitingAfterDwell() {
    const bool waiting = inner.keyWaitingAfterDwell();
    keep(keyState(waiting));
    return waiting;
}

// A word over kMaxWordLength would be refused on reading back, so maxLength should stay within it.
std::string RecordingKeyboard::readWord(std::size_t maxLength) {
    aboutToWait();
    std::string word = inner.readWord(maxLength);
    keep({AnswerKind::word, 0, word});
    return word;
}

std::int32_t RecordingClock::hundredths() {
    const std::int32_t reading = inner.hundredths();
    recorder.add({AnswerKind::hundredths, reading, {}});
    return reading;
}

std::int64_t RecordingClock::milliseconds() {
    const std::int64_t reading = inner.milliseconds();
    recorder.add({AnswerKind::milliseconds, reading, {}});
    return reading;
}

// The file keeps a reference to the recorder, which must outlive it.
std::unique_ptr<NewFile> RecordingFiles::create(const std::string& name, FileKind kind) {
    return std::make_unique<RecordingFile>(inner.create(name, kind), recorder);
}

bool RecordingFiles::exists(const std::string& name) {
    const bool taken = inner.exists(name);
    recorder.add({taken ? AnswerKind::nameTaken : AnswerKind::nameFree, 0, {}});
    return taken;
}
