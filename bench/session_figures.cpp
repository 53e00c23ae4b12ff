#include "session_figures.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/emulated_adapter.h"
#include "platform/platform.h"
#include "platform/scripted/memory_files.h"
#include "platform/scripted/recording_console.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"
#include "platform/session/recording_services.h"
#include "platform/source_keyboard.h"
#include "session/headless_replay.h"
#include "workspace/program.h"

namespace {

constexpr long kGenerations = 5000;

// A person who lets A run for kGenerations generations, then presses one key: the key test after
// the last generation's dwell finds it, and the read that follows takes it.
class StopAfterGenerations final : public Keyboard {
public:
    explicit StopAfterGenerations(Keyboard& keys) : inner(keys) {}

    std::uint8_t waitKey() override {
        if (!stopping) return inner.waitKey();
        stopping = false;
        return 'x';
    }
    bool keyWaiting() override { return stopping || inner.keyWaiting(); }
    bool keyWaitingAfterDwell() override {
        if (left > 0 && --left == 0) stopping = true;
        return stopping || inner.keyWaitingAfterDwell();
    }
    std::string readWord(std::size_t maxLength) override { return inner.readWord(maxLength); }
    bool answeredFromEndOfInput() const override { return !stopping && inner.answeredFromEndOfInput(); }

private:
    Keyboard& inner;
    long left = kGenerations;
    bool stopping = false;
};

// The session: breeding set up, A for kGenerations generations, then a few hundred commands a
// second and a half apart (selections, breeding, redrawing, the options, a reseed, writing), and Q.
std::string recordLongSession(int& commands) {
    RecordingConsole console;
    ScriptedClock clock;
    ScriptedKeySource keys(clock);
    keys.keepTimeouts(false);
    NullDisplay display;
    SourceKeyboard source(keys, display, console, clock, 100);
    StopAfterGenerations person(source);
    MemoryFileSystem files(false);
    EmulatedAdapter adapter;
    SessionRecorder recorder;
    RecordingServices recording(person, clock, files, recorder);

    const std::string before = " ougga";
    std::string after = "g";
    const char* const rounds[] = {"5m", "p", "3m", "opr", "7m", "d", "1m", "oug", "9m", "w", "r", "2m", "p"};
    while (after.size() < 300) {
        for (const char* round : rounds) after += round;
    }
    after += "tq";
    commands = static_cast<int>(before.size() + after.size());
    std::int64_t atMs = 0;
    for (const char key : before) keys.add(characterKey(static_cast<std::uint8_t>(key)), atMs += 1500);
    // Long after A has stopped: the scripted clock jumps to them.
    atMs = std::int64_t{1} << 32;
    for (const char key : after) keys.add(characterKey(static_cast<std::uint8_t>(key)), atMs += 1500);
    runProgram(Platform{console, recording.keyboard, recording.clock, recording.files, adapter});
    recorder.endedByKey();
    return recorder.bytes();
}

std::size_t deflatedSize(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    const std::size_t size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

}  // namespace

void printSessionFigures() {
    int commands = 0;
    const std::string journal = recordLongSession(commands);
    const std::size_t deflated = deflatedSize(journal);
    std::printf(
        "session-journal bytes: %zu, deflated %zu, link %zu characters "
        "(%ld generations of A stopped by one key, %d commands; goal at most 4096 deflated)\n",
        journal.size(), deflated, (deflated * 4 + 2) / 3, kGenerations, commands);
    const auto start = std::chrono::steady_clock::now();
    const HeadlessReplay replayed = replayHeadless(journal);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (!replayed.ok) {
        std::printf("session-replay failed: %s\n", replayed.error.c_str());
        return;
    }
    std::printf(
        "session-replay generations-per-second: %.0f (the whole session headless in %.2f s, %zu files; goal at "
        "least 1000)\n",
        kGenerations / seconds.count(), seconds.count(), replayed.files.size());
}
