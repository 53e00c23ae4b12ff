/*
 * Runs the whole program on in-memory services, with a journal supplying the answers to its
 * keyboard, clock and files. The text overload parses the journal and hands it to the other, which
 * wires up the services, runs the program to its end and then takes the outcome from the replay.
 */
#include "session/headless_replay.h"

#include <utility>

#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/scripted/memory_files.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"
#include "platform/session/replaying_services.h"
#include "platform/source_keyboard.h"
#include "workspace/program.h"

namespace {

// Console output nobody reads.
class DroppedConsole final : public Console {
public:
    void write(std::string_view) override {}
    void flush() override {}
};

}  // namespace

HeadlessReplay replayHeadless(std::string_view journal) {
    JournalRead read = readJournal(journal, programVersion());
    // A refusal keeps its default ok of false and an empty file list; the program is not started.
    if (!read.ok) {
        HeadlessReplay refused;
        refused.error = read.error;
        return refused;
    }
    return replayHeadless(std::move(read.journal));
}

HeadlessReplay replayHeadless(Journal journal) {
    HeadlessReplay result;
    // Live after the journal: input that has ended, so every wait reads the key that quits.
    DroppedConsole console;
    ScriptedClock clock;
    ScriptedKeySource keys(clock);
    keys.endWhenUsedUp();
    keys.keepTimeouts(false);
    NullDisplay display;
    SourceKeyboard keyboard(keys, display, console, clock);
    MemoryFileSystem files(false);
    EmulatedAdapter adapter;

    SessionReplay replay(std::move(journal));
    ReplayingServices services(
        keyboard, clock, files, replay,
        [&result](const std::string& name, const std::string& bytes) { result.files.emplace_back(name, bytes); });
    runProgram(Platform{console, services.keyboard, services.clock, services.files, adapter});
    // The replay's failure text alone decides ok; the exit status of runProgram is not consulted.
    result.error = replay.failure();
    result.ok = result.error.empty();
    return result;
}
