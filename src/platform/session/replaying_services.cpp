/*
 * Answers key, clock and file calls from a recorded journal while it lasts, and from the live
 * services afterwards. Each call asks the shared SessionReplay for an answer of the kinds it can
 * use, and an empty result sends it on to the wrapped service. Because keyboard, clock and files
 * draw on one sequence, their calls must come in the recorded order of kinds, or the replay ends
 * there. A file created during the replay gathers its bytes in memory and turns live only when its
 * placing finds no answer.
 */
#include "platform/session/replaying_services.h"

namespace {

// A file of the replayed part: its bytes are kept until the journal says how its placing ended.
// If the replay finishes first, it becomes a live file with the bytes written so far.
class ReplayedNewFile final : public NewFile {
public:
    ReplayedNewFile(ReplayingFiles& replayFiles, std::string name, FileKind kind)
        : files(replayFiles), createdFor(std::move(name)), fileKind(kind) {}

    // Only a placing recorded as written closes a replayed file. After any other result it stays
    // open with its bytes intact, so it can be placed again, for instance under another name.
    bool isOpen() const override { return liveFile ? liveFile->isOpen() : !placed; }
    void write(std::string_view more) override {
        if (liveFile) return liveFile->write(more);
        if (!placed) bytes.append(more);
    }
    void flush() override {
        if (liveFile) liveFile->flush();
    }

    FileResult place(const std::string& name, Placement how) override {
        if (!liveFile) {
            // Taking the journal's last answer finishes the replay inside take(), yet this placing
            // still gets its recorded result; only a further call to place() would go live.
            if (const auto answer = files.journal().take({AnswerKind::placed}, "a file's placing")) {
                FileResult result{static_cast<FileResult::Kind>(answer->number), answer->text};
                if (result.kind == FileResult::Kind::written) {
                    placed = true;
                    files.replayedFile(name, bytes);
                }
                return result;
            }
            // The live file is created under the name given to create(), not the one it is now
            // placed under, and must receive the gathered bytes before it is placed.
            liveFile = files.live().create(createdFor, fileKind);
            liveFile->write(bytes);
        }
        return liveFile->place(name, how);
    }

private:
    ReplayingFiles& files;
    std::string createdFor;
    FileKind fileKind;
    std::string bytes;
    bool placed = false;
    std::unique_ptr<NewFile> liveFile;
};

}  // namespace

std::optional<bool> ReplayingKeyboard::replayedKeyState() {
    const auto answer = replay.take({AnswerKind::noKey, AnswerKind::keyWaiting}, "a key test");
    // Updated with every answer, so that an end of input at the live keyboard is not reported for
    // an answer that came from the journal.
    answeredLive = !answer;
    if (!answer) return std::nullopt;
    return answer->kind == AnswerKind::keyWaiting;
}

std::uint8_t ReplayingKeyboard::waitKey() {
    const auto answer = replay.take({AnswerKind::key}, "a key");
    answeredLive = !answer;
    return answer ? static_cast<std::uint8_t>(answer->number) : inner.waitKey();
}

bool ReplayingKeyboard::keyWaiting() {
    const auto waiting = replayedKeyState();
    return waiting ? *waiting : inner.keyWaiting();
}

bool ReplayingKeyboard::keyWaitingAfterDwell() {
    const auto waiting = replayedKeyState();
    return waiting ? *waiting : inner.keyWaitingAfterDwell();
}

std::string ReplayingKeyboard::readWord(std::size_t maxLength) {
    const auto answer = replay.take({AnswerKind::word}, "a typed word");
    answeredLive = !answer;
    // A recorded word longer than maxLength is cut, so the caller's limit holds during a replay
    // too.
    return answer ? answer->text.substr(0, maxLength) : inner.readWord(maxLength);
}

std::int32_t ReplayingClock::hundredths() {
    if (const auto answer = replay.take({AnswerKind::hundredths}, "a clock reading")) {
        // Kept in milliseconds so that both kinds of reading continue one time: after a replayed
        // 1234, lastMs is 12340, and a live clock at 500 gives an offset of 11840.
        lastMs = answer->number * 10;
        // If this was the last answer, take() has already run whenFinished, and a handOver() there
        // still used the previous lastMs. Repeating it bases the offset on this reading.
        if (replay.finished()) handOver();
        return static_cast<std::int32_t>(answer->number);
    }
    return static_cast<std::int32_t>(liveMs() / 10);
}

std::int64_t ReplayingClock::milliseconds() {
    if (const auto answer = replay.take({AnswerKind::milliseconds}, "a clock reading")) {
        lastMs = answer->number;
        if (replay.finished()) handOver();
        return answer->number;
    }
    return liveMs();
}

std::unique_ptr<NewFile> ReplayingFiles::create(const std::string& name, FileKind kind) {
    if (replay.finished()) return inner.create(name, kind);
    return std::make_unique<ReplayedNewFile>(*this, name, kind);
}

bool ReplayingFiles::exists(const std::string& name) {
    if (const auto answer = replay.take({AnswerKind::nameFree, AnswerKind::nameTaken}, "whether a name is taken")) {
        return answer->kind == AnswerKind::nameTaken;
    }
    return inner.exists(name);
}
