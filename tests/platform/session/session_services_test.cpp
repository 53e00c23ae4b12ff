/*
 * Checks the two wrappers that stand between a program and its keyboard, clock and files. The
 * recording one passes calls on and adds each answer to a recorder's journal; the replaying one
 * gives answers from a journal and turns to the live services when the journal is used up or does
 * not fit. The answers lie in one sequence shared by the three services, so the order of calls in
 * each test has to match the order of its journal. Further tests stack one wrapper on the other
 * and fill a recorder up to its size limit.
 */
#include <gtest/gtest.h>

#include "platform/scripted/memory_files.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"
#include "platform/session/recording_services.h"
#include "platform/session/replaying_services.h"
#include "platform/session/session_status_line.h"
#include "platform/source_keyboard.h"

namespace {

// Live services for the wrappers to stand over or before.
struct LiveServices {
    // Once the typed keys are used up the source reports the end of input, so a test that asks for
    // one key more gets an answer instead of waiting.
    LiveServices() { keys.endWhenUsedUp(); }
    // Members are built in the order declared, so the clock comes before the keys that are given
    // it, and the keyboard comes after the four parts it is built from.
    ScriptedClock clock;
    ScriptedKeySource keys{clock};
    NullDisplay display;
    class : public Console {
    public:
        void write(std::string_view) override {}
        void flush() override {}
    } console;
    SourceKeyboard keyboard{keys, display, console, clock};
    MemoryFileSystem files;
};

TEST(SessionServices, RecordEveryAnswerInOrderAndStopAtTheEndOfInput) {
    LiveServices live;
    live.keys.type("ab");
    SessionRecorder recorder;
    RecordingServices recording(live.keyboard, live.clock, live.files, recorder);
    live.clock.setHundredths(77);
    EXPECT_EQ(recording.clock.hundredths(), 77);
    EXPECT_TRUE(recording.keyboard.keyWaiting());
    EXPECT_EQ(recording.keyboard.waitKey(), 'a');
    EXPECT_FALSE(recording.files.exists("x.pt"));
    auto file = recording.files.create("x.pt", FileKind::text);
    // Neither creating nor writing a file adds an answer; of the three steps, the journal expected
    // below has an entry for the placing alone.
    file->write("tree");
    EXPECT_EQ(file->place("x.pt", Placement::replace).kind, FileResult::Kind::written);
    EXPECT_TRUE(recording.files.exists("x.pt"));
    EXPECT_EQ(recording.keyboard.waitKey(), 'b');  // The last key: input ends with it, yet it is a key.
    EXPECT_TRUE(recording.keyboard.keyWaiting());  // The end of input's.
    EXPECT_EQ(recording.keyboard.waitKey(), kEndOfInputKey);
    EXPECT_FALSE(recorder.recording());

    Journal expected;
    // The list type is spelled out because it cannot be deduced from nested braces. The list ends
    // at 'b': the key test and the key that report the end of input leave nothing in the journal.
    for (const Answer& answer : std::initializer_list<Answer>{{AnswerKind::hundredths, 77, {}},
                                                              {AnswerKind::keyWaiting, 0, {}},
                                                              {AnswerKind::key, 'a', {}},
                                                              {AnswerKind::nameFree, 0, {}},
                                                              {AnswerKind::placed, 0, {}},
                                                              {AnswerKind::nameTaken, 0, {}},
                                                              {AnswerKind::key, 'b', {}}}) {
        expected.append(answer);
    }
    EXPECT_EQ(recorder.journal(), expected);
}

TEST(SessionServices, ReplayAnswersFromTheJournalThenLive) {
    Journal journal;
    journal.append({AnswerKind::key, 'x', {}});
    journal.append({AnswerKind::noKey, 0, {}});
    journal.append({AnswerKind::word, 0, "name"});
    journal.append({AnswerKind::nameTaken, 0, {}});
    journal.append({AnswerKind::placed, 0, {}});
    journal.append({AnswerKind::hundredths, 500, {}});
    LiveServices live;
    live.clock.nowMs = 1000;
    // The key comes 10,000 ms after the clock's 1000, so a wait on the live keyboard shows as a
    // jump to 11,000.
    live.keys.type("L", 10'000);
    std::vector<std::pair<std::string, std::string>> replayed;
    SessionReplay replay(journal);
    // The function receives the name and bytes of a file placed during the replay. It may be left
    // out, as the tests below do.
    ReplayingServices services(
        live.keyboard, live.clock, live.files, replay,
        [&](const std::string& name, const std::string& bytes) { replayed.emplace_back(name, bytes); });
    EXPECT_EQ(services.keyboard.waitKey(), 'x');
    EXPECT_FALSE(services.keyboard.keyWaitingAfterDwell());
    EXPECT_EQ(services.keyboard.readWord(255), "name");
    // The journal's answer decides, whatever the name, and the live file system is empty at this
    // point.
    EXPECT_TRUE(services.files.exists("anything"));
    auto file = services.files.create("t.pt", FileKind::text);
    file->write("(X)");
    // The result comes from the journal, and the bytes go to the function above instead of the
    // live files.
    EXPECT_EQ(file->place("t.pt", Placement::replace).kind, FileResult::Kind::written);
    EXPECT_EQ(live.clock.nowMs, 1000);  // Nothing waited.
    EXPECT_EQ(services.clock.hundredths(), 500);
    EXPECT_TRUE(replay.finished());
    EXPECT_TRUE(replay.failure().empty());
    EXPECT_EQ(replayed, (std::vector<std::pair<std::string, std::string>>{{"t.pt", "(X)"}}));
    EXPECT_TRUE(live.files.contents().empty()) << "a replayed file is not written again";

    // Live from here: the clock runs on from 5,000 ms at the live clock's pace.
    EXPECT_EQ(services.keyboard.waitKey(), 'L');
    EXPECT_EQ(live.clock.nowMs, 11'000);
    // The last replayed reading was 500 hundredths, or 5000 ms, with the live clock at 1000. That
    // clock now stands at 11,000, so the time is 5000 + 10,000 = 15,000 ms.
    EXPECT_EQ(services.clock.milliseconds(), 15'000);
    EXPECT_EQ(services.clock.hundredths(), 1500);
    EXPECT_FALSE(services.files.exists("t.pt"));
}

TEST(SessionServices, AJournalThatDoesNotFitEndsTheReplayAndSaysWhere) {
    Journal journal;
    journal.append({AnswerKind::key, 'x', {}});
    journal.append({AnswerKind::key, 'y', {}});
    LiveServices live;
    live.keys.type("L");
    SessionReplay replay(journal);
    ReplayingServices services(live.keyboard, live.clock, live.files, replay);
    EXPECT_EQ(services.keyboard.waitKey(), 'x');
    // The journal holds the key 'y' where a key test is asked for. The replay stops there, and
    // this same call is already answered by the live keyboard.
    EXPECT_TRUE(services.keyboard.keyWaiting());  // Live: L waits.
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(
        replay.failure(),
        "answer 2: the program asked for a key test, but the journal has a key there; the journal does not fit this "
        "session");
    // The unused 'y' is not handed out later: after the mismatch the keys come from the live
    // source.
    EXPECT_EQ(services.keyboard.waitKey(), 'L');
}

TEST(SessionServices, AFileUnplacedWhenTheReplayEndsIsWrittenLive) {
    Journal journal;
    journal.append({AnswerKind::nameFree, 0, {}});
    LiveServices live;
    SessionReplay replay(journal);
    ReplayingServices services(live.keyboard, live.clock, live.files, replay);
    auto file = services.files.create("p.tga", FileKind::binary);
    file->write("head");
    // This takes the journal's last answer, so the replay ends between the two writes. The first
    // part, written during the replay, must be kept until the file is placed, or the live file
    // would hold "tail" alone.
    EXPECT_FALSE(services.files.exists("p.tga"));
    file->write("tail");
    EXPECT_EQ(file->place("p.tga", Placement::claim).kind, FileResult::Kind::written);
    EXPECT_EQ(live.files.contents().at("p.tga"), "headtail");
}

TEST(SessionServices, RecordingAReplayBeginsWithTheReplayedJournal) {
    Journal old;
    old.append({AnswerKind::key, ' ', {}});
    old.append({AnswerKind::hundredths, 31, {}});
    LiveServices live;
    live.keys.type("g");
    SessionReplay replay(old);
    ReplayingServices replaying(live.keyboard, live.clock, live.files, replay);
    SessionRecorder recorder;
    // The recorder sees replayed and live answers alike, because it stands over the replaying
    // services and not over the live ones.
    RecordingServices recording(replaying.keyboard, replaying.clock, replaying.files, recorder);
    EXPECT_EQ(recording.keyboard.waitKey(), ' ');
    EXPECT_EQ(recording.clock.hundredths(), 31);
    EXPECT_EQ(recording.keyboard.waitKey(), 'g');
    Journal expected = old;
    expected.append({AnswerKind::key, 'g', {}});
    EXPECT_EQ(recorder.journal(), expected);
    // Takes the last recorded key back out, so 'g' goes and the journal equals the old one again.
    recorder.endedByKey();
    EXPECT_EQ(recorder.journal(), old);
}

TEST(SessionServices, ARecorderStopsWhenItsJournalWouldPassItsBound) {
    SessionRecorder recorder(Journal{}, 64);
    int added = 0;
    while (recorder.recording() && added < 1000) {
        // Each word differs from the one before, so no two join into a run and the journal grows
        // with every answer taken.
        recorder.add({AnswerKind::word, 0, std::to_string(added)});
        ++added;
    }
    EXPECT_TRUE(recorder.full());
    EXPECT_LE(recorder.bytes().size(), 64U);
    const JournalRead read = readJournal(recorder.bytes(), programVersion());
    ASSERT_TRUE(read.ok) << read.error;
    // The loop also counts the answer that did not fit, which is why the journal holds one fewer
    // than were offered.
    EXPECT_EQ(read.journal.answers(), static_cast<std::uint64_t>(added - 1));
}

}  // namespace

namespace {

class KeptReports final : public StatusLine {
public:
    // Stores a copy of each status, so the first report can still be compared after later ones
    // arrive.
    void report(const Status& status) override { reports.push_back(status); }
    std::vector<Status> reports;
};

TEST(SessionServices, TheStatusLineSaysWhenTheRecordingHasStopped) {
    KeptReports shown;
    SessionRecorder recorder(Journal{}, 40);
    SessionStatusLine status(shown, recorder);
    Status report;
    report.items = {{"grid", 0, 0}, {"Q quit", 1, 3}};
    status.report(report);
    // Neighbouring codes differ, so the keys form no runs, and the remainder keeps each code
    // within 0 to 255.
    for (std::int64_t code = 0; !recorder.full(); ++code) {
        recorder.add({AnswerKind::key, code % 256, {}});
        // Reporting after each answer means the last report is made once the recorder is full. It
        // must then carry the extra item at its end, while the report made before the loop stays
        // unchanged.
        status.report(report);
    }
    ASSERT_GE(shown.reports.size(), 2U);
    EXPECT_EQ(shown.reports.front(), report);
    Status told = report;
    told.items.push_back(SessionStatusLine::fullItem());
    EXPECT_EQ(shown.reports.back(), told);
    EXPECT_EQ(shown.reports.back().items.back().text, "session recording stopped: 1 MB");
}

}  // namespace
