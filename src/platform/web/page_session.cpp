#include "platform/web/page_session.h"

#include <emscripten.h>

#include <string>

namespace {

EM_JS(int, sessionToReplayLength, (), { return Module.page.sessionToReplay ? Module.page.sessionToReplay.length : 0; });
EM_JS(void, copySessionToReplay, (char* into), { HEAPU8.set(Module.page.sessionToReplay, into); });
EM_JS(void, showSessionRefused, (const char* why), { Module.page.sessionRefused(UTF8ToString(why)); });
EM_JS(void, showReplayProgress, (double done, double total), { Module.page.replayProgress(done, total); });

// How often a long replay lets the page show its progress.
constexpr double kProgressEveryMs = 100;

const SessionRecorder* current = nullptr;
std::string shared;

// The journal the page was opened with, if any and if it can be trusted.
Journal sessionToReplay() {
    std::string bytes(static_cast<std::size_t>(sessionToReplayLength()), '\0');
    if (bytes.empty()) return {};
    copySessionToReplay(bytes.data());
    JournalRead read = readJournal(bytes, programVersion());
    if (read.ok) return std::move(read.journal);
    showSessionRefused(read.error.c_str());
    return {};
}

}  // namespace

PageSession::PageSession(const Platform& live)
    : page(live),
      replay(sessionToReplay()),
      replaying(live.keyboard, live.clock, live.files, replay),
      recording(replaying.keyboard, replaying.clock, replaying.files, recorder),
      statusLine(*live.status, recorder) {
    current = &recorder;
    const auto finished = std::move(replay.whenFinished);
    replay.whenFinished = [this, finished] {
        finished();
        if (!replay.failure().empty()) showSessionRefused(replay.failure().c_str());
        showReplayProgress(static_cast<double>(replay.total()), static_cast<double>(replay.total()));
    };
    if (replay.finished()) {
        showReplayProgress(0, 0);
        return;
    }
    showReplayProgress(0, static_cast<double>(replay.total()));
    lastShownMs = emscripten_get_now();
    replay.progress = [this] {
        if (emscripten_get_now() - lastShownMs < kProgressEveryMs) return;
        showReplayProgress(static_cast<double>(replay.replayed()), static_cast<double>(replay.total()));
        emscripten_sleep(0);  // The page draws the progress.
        lastShownMs = emscripten_get_now();
    };
}

PageSession::~PageSession() { current = nullptr; }

Platform PageSession::services() {
    return Platform{page.console, recording.keyboard, recording.clock, recording.files, page.video, &statusLine};
}

// The journal of the session so far, for the page's share control; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvanePageSession() {
    shared = current != nullptr ? current->bytes() : std::string();
    return shared.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int zorvanePageSessionLength() { return static_cast<int>(shared.size()); }
