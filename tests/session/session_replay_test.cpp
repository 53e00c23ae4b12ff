/*
 * Runs the whole program on scripted keys, journals the run at its keyboard, clock and file
 * services, then runs it again from the journal and compares everything shown and written. A
 * Script goes to record, which returns the Outputs of one Machine together with the journal;
 * replay feeds that journal to a second Machine. expectExactReplay joins the two and also puts the
 * journal through replayHeadless. Random and hand-made scripts take that path, while the last
 * three tests check a continued session, the order of headless writes and damaged journals.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/scripted/memory_files.h"
#include "platform/scripted/recording_console.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"
#include "platform/session/recording_services.h"
#include "platform/session/replaying_services.h"
#include "platform/source_keyboard.h"
#include "session/headless_replay.h"
#include "workspace/program.h"

namespace {

// A key and how long after the one before it arrives.
struct Step {
    Key key;
    std::int64_t afterMs;
};

enum class Ending : std::uint8_t {
    pipeEnds,    // The input ends when its keys are used up.
    nobodyTypes  // The input ends at the first wait that no key can end.
};

struct Script {
    std::vector<Step> steps;
    Ending ending = Ending::pipeEnds;
};

class StatusReports final : public StatusLine {
public:
    void report(const Status& status) override { reports.push_back(status); }
    std::vector<Status> reports;
};

// Everything a run showed and wrote.
struct Outputs {
    std::string console;
    std::vector<std::uint8_t> memory;
    std::vector<CardColour> palette;
    std::vector<Status> statuses;
    std::map<std::string, std::string> files;
    int status = 0;
};

// The platform of one run: scripted keys on a scripted clock, as a pipe delivers them, a display
// with a dwell, so that A waits between generations, files in memory.
struct Machine {
    explicit Machine(const Script& script) {
        for (const Step& step : script.steps) {
            // Steps hold gaps but the key source takes times, so the gaps are summed: gaps of 50,
            // 0 and 1500 ms give keys at 50, 50 and 1550 ms.
            atMs += step.afterMs;
            keys.add(step.key, atMs);
        }
        if (script.ending == Ending::pipeEnds) keys.endWhenUsedUp();
        keys.keepTimeouts(false);
    }

    Outputs outputs(int status) const {
        // The values stand in the order of the fields of Outputs; memory and palette start empty
        // and are filled below. Everything is copied, so the result outlives the machine it was
        // read from.
        Outputs out{console.recorded, {}, {}, statuses.reports, files.contents(), status};
        out.memory.assign(adapter.memory(), adapter.memory() + EmulatedAdapter::kMemorySize);
        for (int index = 0; index < 256; ++index) out.palette.push_back(adapter.paletteEntry(index));
        return out;
    }

    std::int64_t atMs = 0;
    RecordingConsole console;
    ScriptedClock clock;
    // Members are built in the order they are declared: clock must stand before keys, and keys,
    // display, console and clock before keyboard, which is given all four.
    ScriptedKeySource keys{clock};
    NullDisplay display;
    SourceKeyboard keyboard{keys, display, console, clock, 100};
    MemoryFileSystem files;
    EmulatedAdapter adapter;
    StatusReports statuses;
};

struct Recorded {
    Outputs outputs;
    std::string journal;
};

// Only keyboard, clock and files go through the recorder; console, adapter and status lines are
// reached directly, since a replay has to produce them again by running the program.
Recorded record(const Script& script) {
    Machine machine(script);
    SessionRecorder recorder;
    RecordingServices recording(machine.keyboard, machine.clock, machine.files, recorder);
    const int status = runProgram(Platform{machine.console, recording.keyboard, recording.clock, recording.files,
                                           machine.adapter, &machine.statuses});
    recorder.endedByKey();
    return {machine.outputs(status), recorder.bytes()};
}

struct Replayed {
    Outputs outputs;
    std::map<std::string, std::string> replayedFiles;
    std::string failure;
    bool finished = false;
};

// Replays a journal, then goes on with the keys of live (none: the input ends).
Replayed replay(const std::string& journal, const Script& live = {}) {
    Machine machine(live);
    const JournalRead read = readJournal(journal, programVersion());
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(read.ok) << read.error;
    SessionReplay session(read.journal);
    Replayed result;
    // File writes made under the journal come to this callback instead of machine.files, and a
    // later write to a name replaces the earlier one. expectExactReplay relies on this when it
    // requires the machine's own files to stay empty.
    ReplayingServices replaying(
        machine.keyboard, machine.clock, machine.files, session,
        [&](const std::string& name, const std::string& bytes) { result.replayedFiles[name] = bytes; });
    const int status = runProgram(Platform{machine.console, replaying.keyboard, replaying.clock, replaying.files,
                                           machine.adapter, &machine.statuses});
    result.outputs = machine.outputs(status);
    result.failure = session.failure();
    result.finished = session.finished();
    return result;
}

// Random sessions over every command: A stopped by a key at any time, in mid-dwell or mid-drawing,
// R at random times, N, M, typed names with Backspace, every options menu, W in both modes, named
// keys, and Q now and then before the end.
Script randomScript(std::mt19937& random) {
    Script script;
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Most keys come after the drawing before them has ended; some arrive in the middle of it and
    // stop it.
    const auto add = [&script, &pick](std::uint8_t character, std::int64_t afterMs = -1) {
        // A gap left at -1 is drawn here: one time in four 0 to 699 ms, otherwise 1500 ms. An
        // explicit gap, 0 included, is used as given.
        script.steps.push_back({characterKey(character), afterMs >= 0 ? afterMs : pick(4) == 0 ? pick(700) : 1500});
    };
    add(' ', 1 + pick(3000));
    const int commands = 3 + pick(20);
    for (int i = 0; i < commands; ++i) {
        switch (pick(14)) {
            case 0: add(static_cast<std::uint8_t>('1' + pick(9))); break;
            case 1: add(pick(2) == 0 ? 'g' : 'G'); break;
            case 2: add('t'); break;
            case 3:
                add('g');
                add('a');
                add("qtx5 "[pick(5)], pick(2500));
                break;
            case 4: add('r', pick(5000)); break;
            case 5: add('n'); break;
            case 6: add('m'); break;
            case 7: add('o'), add('p'), add("g4rx"[pick(4)]); break;
            case 8: add('o'), add('u'), add("pasrgx"[pick(6)]); break;
            case 9:
                add('o');
                add('f');
                // With each \b taking back one character the name comes to "aname": ab loses its
                // b, cd is typed and lost, name follows. The other ending adds a blank and a
                // second word.
                for (const char c : std::string("ab\bcd\b\bname") + (pick(2) == 0 ? "\n" : " two\n")) {
                    add(static_cast<std::uint8_t>(c));
                }
                break;
            case 10: add('w'); break;
            case 11: add('g'), add('w'); break;
            case 12: script.steps.push_back({Key{0, static_cast<std::uint8_t>(pick(2) == 0 ? 0x48 : 'a')}, 0}); break;
            case 13: add(pick(4) == 0 ? 'q' : 'd'), add('p'); break;
        }
    }
    if (pick(3) != 0) add('q');
    script.ending = pick(2) == 0 ? Ending::pipeEnds : Ending::nobodyTypes;
    return script;
}

void expectSameOutputs(const Outputs& replayed, const Outputs& recorded, const std::string& label) {
    EXPECT_EQ(replayed.console, recorded.console) << label;
    EXPECT_TRUE(replayed.memory == recorded.memory) << label << ": video memory differs";
    EXPECT_TRUE(replayed.palette == recorded.palette) << label << ": palette differs";
    EXPECT_TRUE(replayed.statuses == recorded.statuses) << label << ": status lines differ";
    EXPECT_EQ(replayed.status, recorded.status) << label;
}

// An exact replay reports no failure, says it is finished, shows the same outputs, hands back the
// recorded files and writes none of its own. replayHeadless must reach the same files from the
// same journal without a Machine.
void expectExactReplay(const Script& script, const std::string& label) {
    const Recorded recorded = record(script);
    const Replayed replayed = replay(recorded.journal);
    EXPECT_TRUE(replayed.failure.empty()) << label << ": " << replayed.failure;
    EXPECT_TRUE(replayed.finished) << label;
    expectSameOutputs(replayed.outputs, recorded.outputs, label);
    EXPECT_EQ(replayed.replayedFiles, recorded.outputs.files) << label;
    EXPECT_TRUE(replayed.outputs.files.empty()) << label << ": the replay wrote a file again";

    const HeadlessReplay headless = replayHeadless(recorded.journal);
    EXPECT_TRUE(headless.ok) << label << ": " << headless.error;
    std::map<std::string, std::string> lastWrites(headless.files.begin(), headless.files.end());
    // The headless list may hold a name several times; assigning in list order leaves the last
    // bytes, which is what the recorded file system holds. The range constructor alone does not
    // replace an entry whose name is already present.
    for (const auto& [name, bytes] : headless.files) lastWrites[name] = bytes;
    EXPECT_EQ(lastWrites, recorded.outputs.files) << label;
}

TEST(SessionReplay, RandomSessionsReplayToTheSameOutputs) {
    std::mt19937 random(20270102);
    for (int trial = 0; trial < 150; ++trial) {
        const Script script = randomScript(random);
        expectExactReplay(script, "session " + std::to_string(trial));
        if (HasFailure()) return;
    }
}

// Groups of keys, each group's first key afterMs after the key before it, and every other key of
// it 1.5 s after the one before, when any drawing has ended.
Script keysAt(std::initializer_list<std::pair<const char*, std::int64_t>> groups, Ending ending = Ending::pipeEnds) {
    Script script;
    for (const auto& [characters, afterMs] : groups) {
        // For {" ", 50}, {"gpa", 0}, {"x", 2500} the keys arrive at 50 (blank), 50 (g), 1550 (p),
        // 3050 (a) and 5550 ms (x). A group without characters adds no key and its gap is dropped.
        std::int64_t after = afterMs;
        for (const char* c = characters; *c != '\0'; ++c) {
            script.steps.push_back({characterKey(static_cast<std::uint8_t>(*c)), after});
            after = 1500;
        }
    }
    script.ending = ending;
    return script;
}

TEST(SessionReplay, NamedShapesReplayToTheSameOutputs) {
    struct Case {
        const char* label;
        Script script;
    };
    const Case cases[] = {
        {"quit at once", keysAt({{" ", 1234}, {"q", 0}})},
        {"input ends at the banner", keysAt({}, Ending::pipeEnds)},
        {"A stopped in a dwell", keysAt({{" ", 50}, {"gpa", 0}, {"x", 2500}, {"wq", 0}})},
        {"A stopped in a drawing", keysAt({{" ", 50}, {"gpa", 0}, {"x", 300}, {"wq", 0}})},
        {"A cut by the end of input", keysAt({{" ", 50}, {"gpa", 0}}, Ending::nobodyTypes)},
        {"A ended by the end of a pipe", keysAt({{" ", 50}, {"gpa", 0}}, Ending::pipeEnds)},
        {"a name typed then W twice", keysAt({{" ", 9}, {"of", 0}, {"pic\b\bx\n", 300}, {"wgww", 0}})},
        {"R twice", keysAt({{" ", 77}, {"r", 1000}, {"r", 2500}, {"nw", 0}})},
        {"the input ends in a menu", keysAt({{" ", 5}, {"ou", 0}})},
    };
    for (const Case& c : cases) expectExactReplay(c.script, c.label);
}

TEST(SessionReplay, AQuitSessionContinuesWhereItStopped) {
    // The journal of a session quit with Q, replayed, then bred on live: the trees are those of the
    // same session not quit.
    const Script quit = keysAt({{" ", 321}, {"gpm5m", 0}, {"q", 0}});
    const Script goneOn = keysAt({{" ", 321}, {"gpm5m", 0}, {"ow", 0}});
    const Recorded recorded = record(quit);
    // The live keys o and w are read once the journal is used up. If the recorded q still ended
    // the program here, OutPut.pt would not be written and the comparison with the whole session
    // would fail.
    const Replayed continued = replay(recorded.journal, keysAt({{"ow", 0}}));
    const Recorded whole = record(goneOn);
    EXPECT_TRUE(continued.failure.empty()) << continued.failure;
    EXPECT_EQ(continued.outputs.files, whole.outputs.files);
    // Two empty file maps would also be equal, so the tree file is asked for by name.
    EXPECT_EQ(continued.outputs.files.count("OutPut.pt"), 1U);
    EXPECT_TRUE(continued.outputs.memory == whole.outputs.memory);
}

TEST(SessionReplay, HeadlessReplayListsEveryWriteInOrder) {
    // Three presses of w give four writes: the last one, made after g, writes OutPut.tga and then
    // OutPut.pt.
    const Recorded recorded = record(keysAt({{" ", 10}, {"w", 0}, {"n", 0}, {"wgw", 0}, {"q", 0}}));
    const HeadlessReplay replayed = replayHeadless(recorded.journal);
    ASSERT_TRUE(replayed.ok) << replayed.error;
    std::vector<std::string> names;
    for (const auto& file : replayed.files) names.push_back(file.first);
    EXPECT_EQ(names, (std::vector<std::string>{"OutPut.pt", "OutPut.pt", "OutPut.tga", "OutPut.pt"}));
    EXPECT_NE(replayed.files[0].second, replayed.files[1].second) << "N grew other trees";
    EXPECT_EQ(replayed.files.back().second, recorded.outputs.files.at("OutPut.pt"));
    EXPECT_EQ(replayed.files[2].second, recorded.outputs.files.at("OutPut.tga"));
}

TEST(SessionReplay, HeadlessReplayRefusesAJournalItCannotTrust) {
    std::string journal = record(keysAt({{" ", 10}, {"wq", 0}})).journal;
    // The missing 3 bytes have to be reported as a cut, not as a wrong checksum, and no file may
    // be handed out.
    const HeadlessReplay cut = replayHeadless(std::string_view(journal).substr(0, journal.size() - 3));
    EXPECT_FALSE(cut.ok);
    EXPECT_NE(cut.error.find("cut short"), std::string::npos) << cut.error;
    EXPECT_TRUE(cut.files.empty());
    // Flipping one bit changes the byte but not the length, so this journal is complete and only
    // its content is wrong.
    journal[journal.size() - 6] ^= 0x20;
    const HeadlessReplay changed = replayHeadless(journal);
    EXPECT_FALSE(changed.ok);
    EXPECT_NE(changed.error.find("checksum"), std::string::npos) << changed.error;
}

}  // namespace
