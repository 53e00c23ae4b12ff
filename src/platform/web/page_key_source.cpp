#include "platform/web/page_key_source.h"

#include <emscripten.h>

#include "core/keypad_grid.h"
#include "platform/web/page_keys.h"

namespace {

// The one source that the page's events go to.
PageKeySource* listening = nullptr;

constexpr int kControl = 1, kAlt = 2, kMeta = 4, kShift = 8;

// Gives the browser its turn: its event loop delivers key events and paints the canvas, then the
// program goes on. ASYNCIFY unwinds the call stack to the browser and rewinds it afterwards. A key
// that arrives ends the wait early (Module.wakeProgram); a wait of 0 yields through a message,
// which the browser does not hold back as it holds back nested timers.
// clang-format off
EM_ASYNC_JS(void, waitForPage, (int timeoutMs), {
    await new Promise((resolve) => {
        let timer = null;
        const done = () => {
            if (Module.wakeProgram === done) Module.wakeProgram = null;
            if (timer !== null) clearTimeout(timer);
            resolve();
        };
        Module.wakeProgram = done;
        if (timeoutMs > 0) {
            timer = setTimeout(done, timeoutMs);
            return;
        }
        const channel = new MessageChannel();
        channel.port1.onmessage = done;
        channel.port2.postMessage(null);
    });
});
// clang-format on

// Ends the wait at once: ending it only queues the program's continuation, which runs once the
// handler of the key's event has returned. A timer, even of 0 ms, runs only after the browser's
// next frame when one is due, as one is after each picture: in Chromium up to 15 ms later.
EM_JS(void, wakeProgram, (), {
    const wake = Module.wakeProgram;
    if (wake) wake();
});

EM_JS(void, showProgramWaiting, (bool isWaiting), { Module.page.waiting(isWaiting); });

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int zorvanePageKey(const char* code, const char* key, int modifiers) {
    return listening == nullptr ? 0 : listening->keyPressed(code, key, modifiers);
}
EMSCRIPTEN_KEEPALIVE int zorvanePageClick(int x, int y) { return listening == nullptr ? 0 : listening->clicked(x, y); }
}

PageKeySource::PageKeySource(const EmulatedAdapter& shown) : adapter(shown) { listening = this; }

PageKeySource::~PageKeySource() { listening = nullptr; }

int PageKeySource::keyPressed(const char* code, const char* key, int modifiers) {
    const std::vector<Key> keys = pageKeys::keysFor({code, key, (modifiers & kControl) != 0, (modifiers & kAlt) != 0,
                                                     (modifiers & kMeta) != 0, (modifiers & kShift) != 0});
    arrive(keys);
    return static_cast<int>(keys.size());
}

int PageKeySource::clicked(int x, int y) {
    if (!adapter.inGraphicsMode()) return 0;
    const char digit = keypadGrid::cellDigitAt(x, y);
    if (digit == 0) return 0;
    arrive({characterKey(static_cast<std::uint8_t>(digit))});
    return 1;
}

void PageKeySource::arrive(const std::vector<Key>& keys) {
    if (keys.empty()) return;
    arrived.insert(arrived.end(), keys.begin(), keys.end());
    wakeProgram();
}

// A drawing polls every sixteen rows, far more often than frames are shown, so a poll yields only
// once a frame's time has passed since the last yield.
std::optional<Key> PageKeySource::nextKey(int timeoutMs) {
    if (arrived.empty() && (timeoutMs > 0 || frameTimeUp())) {
        if (timeoutMs > 0) showWaiting(true);
        waitForPage(timeoutMs);
        lastYieldMs = emscripten_get_now();
    }
    if (arrived.empty()) return std::nullopt;
    showWaiting(false);
    const Key key = arrived.front();
    arrived.pop_front();
    return key;
}

bool PageKeySource::frameTimeUp() {
    if (++pollsSinceClockRead < kPollsPerClockRead) return false;
    pollsSinceClockRead = 0;
    return emscripten_get_now() - lastYieldMs >= kFrameMs;
}

void PageKeySource::showWaiting(bool isWaiting) {
    if (isWaiting == shownWaiting) return;
    shownWaiting = isWaiting;
    showProgramWaiting(isWaiting);
}
