#include "platform/posix/ending_signals.h"

#include <signal.h>

#include <vector>

#include "core/exit_hooks.h"

namespace {

std::vector<int> endingSignals() {
    std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1,
                                SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGIO,   SIGPWR};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) signals.push_back(number);
#endif
    return signals;
}

// The other ending signals wait while the hooks run. Raised again with the default action, the
// signal stays blocked until the handler returns, and then ends the process.
void onEndingSignal(int number) {
    runExitHooks(ExitCause::error);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    raise(number);
}

}  // namespace

void endSignalsThroughExitHooks() {
    static const bool installed = [] {
        const std::vector<int> signals = endingSignals();
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        for (const int number : signals) sigaddset(&action.sa_mask, number);
        for (const int number : signals) sigaction(number, &action, nullptr);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, nullptr);
        return true;
    }();
    (void)installed;
}
