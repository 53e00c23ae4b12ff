#include "session/native_session.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "core/fatal.h"
#include "platform/posix/replacing_file.h"
#include "platform/posix/whole_file.h"
#include "platform/session/recording_services.h"
#include "platform/session/replaying_services.h"
#include "platform/session/session_status_line.h"
#include "workspace/program.h"

namespace {

// Writes the journal whole under path (a temporary file renamed into place); the system's text
// when that failed.
std::optional<std::string> writeJournal(const std::string& path, const SessionRecorder& recorder) {
    ReplacingFile file(path);
    file.write(recorder.bytes());
    if (file.commit()) return std::nullopt;
    return file.error();
}

// Keeps the record file up to date: rewritten only when the journal has changed since.
class JournalFile {
public:
    JournalFile(std::string filePath, const SessionRecorder& journal) : path(std::move(filePath)), recorder(journal) {}

    void keep() {
        if (recorder.journal().answers() == keptAnswers && kept) return;
        if (writeJournal(path, recorder)) return;  // The last whole journal stays.
        keptAnswers = recorder.journal().answers();
        kept = true;
    }

private:
    std::string path;
    const SessionRecorder& recorder;
    std::uint64_t keptAnswers = 0;
    bool kept = false;
};

}  // namespace

PreparedSession prepareSession(const SessionFiles& files) {
    PreparedSession prepared;
    if (!files.replay.empty()) {
        const WholeFile read = readWholeFile(files.replay, kMaxJournalBytes);
        if (!read.read) {
            prepared.error = files.replay + ": " + read.error;
            return prepared;
        }
        JournalRead journal = readJournal(read.content, programVersion());
        if (!journal.ok) {
            prepared.error = files.replay + ": " + journal.error;
            return prepared;
        }
        prepared.replay = std::move(journal.journal);
    }
    if (!files.record.empty()) {
        // The journal so far, written at once: a record file that cannot be written is known now.
        const SessionRecorder start(prepared.replay);
        if (const auto failure = writeJournal(files.record, start)) {
            prepared.error = files.record + ": " + *failure;
            return prepared;
        }
    }
    prepared.ok = true;
    return prepared;
}

int runSession(const Platform& live, const SessionFiles& files, PreparedSession prepared) {
    SessionReplay replay(std::move(prepared.replay));
    replay.whenFinished = [&replay, &files] {
        if (!replay.failure().empty()) fatalError("zorvane: " + files.replay + ": " + replay.failure());
    };
    ReplayingServices replaying(live.keyboard, live.clock, live.files, replay);
    SessionRecorder recorder;
    RecordingServices recording(replaying.keyboard, replaying.clock, replaying.files, recorder);
    JournalFile journalFile(files.record, recorder);
    const bool records = !files.record.empty();
    if (records) {
        recorder.waiting = [&journalFile, &replay] {
            if (replay.finished()) journalFile.keep();
        };
    }
    // Past the journal's bound the recording stops, and the status line says so.
    std::optional<SessionStatusLine> statusLine;
    if (records && live.status != nullptr) statusLine.emplace(*live.status, recorder);
    Keyboard& keyboard = records ? static_cast<Keyboard&>(recording.keyboard) : replaying.keyboard;
    Clock& clock = records ? static_cast<Clock&>(recording.clock) : replaying.clock;
    FileSystem& fileSystem = records ? static_cast<FileSystem&>(recording.files) : replaying.files;
    const int status = runProgram(
        Platform{live.console, keyboard, clock, fileSystem, live.video, statusLine ? &*statusLine : live.status});
    if (records) {
        recorder.endedByKey();
        journalFile.keep();
    }
    return status;
}
