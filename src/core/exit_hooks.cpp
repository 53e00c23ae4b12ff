#include "core/exit_hooks.h"

#include <atomic>
#include <cstdlib>

namespace {

// One place in the list. The hook is stored last when a place is filled and cleared first when it
// is emptied, so that a run that interrupts either sees the place whole or empty.
struct Entry {
    std::atomic<ExitHook> hook{nullptr};
    void* context = nullptr;
    bool runOnError = false;
    std::atomic_flag ran;
};

Entry entries[kMaxExitHooks];
std::atomic<ExitHookId> used{0};  // Places 0 to used - 1 may hold hooks; the ones above are free.

void runAtNormalExit() { runExitHooks(ExitCause::normal); }

}  // namespace

ExitHookId addExitHook(ExitHook hook, void* context, bool runOnError) {
    static const bool runsAtExit = std::atexit(runAtNormalExit) == 0;
    (void)runsAtExit;
    const ExitHookId id = used.load();
    if (id >= kMaxExitHooks) return -1;
    Entry& entry = entries[id];
    entry.context = context;
    entry.runOnError = runOnError;
    entry.ran.clear();
    entry.hook.store(hook);
    used.store(id + 1);
    return id;
}

void removeExitHook(ExitHookId id) {
    if (id < 0 || id >= kMaxExitHooks) return;
    entries[id].hook.store(nullptr);
    ExitHookId top = used.load();
    while (top > 0 && entries[top - 1].hook.load() == nullptr) --top;
    used.store(top);
}

void runExitHooks(ExitCause cause) {
    for (ExitHookId id = used.load() - 1; id >= 0; --id) {
        Entry& entry = entries[id];
        const ExitHook hook = entry.hook.load();
        if (hook == nullptr || (cause == ExitCause::error && !entry.runOnError)) continue;
        if (entry.ran.test_and_set()) continue;
        hook(cause, entry.context);
    }
}
