#include "platform/posix/ending_signals.h"

#include <signal.h>

#include <iterator>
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

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction faultActionsBefore[std::size(kFaults)];

// The other faults wait while the hooks run. A fault that the kernel raised for an instruction
// (a positive code) comes again when the handler returns and the instruction runs again, now to the
// action of before; one sent or raised by the program is sent again, and comes once the handler
// returns.
void onFault(int number, siginfo_t* info, void*) {
    runExitHooks(ExitCause::error);
    for (std::size_t i = 0; i < std::size(kFaults); ++i) {
        if (kFaults[i] == number) sigaction(number, &faultActionsBefore[i], nullptr);
    }
    if (number == SIGABRT || info == nullptr || info->si_code <= 0) raise(number);
}

// Room for the handlers when the main thread's stack has run out, unless one is set already (a
// sanitizer's).
void useAlternateStack() {
    static char room[64 << 10];
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t ours{};
    ours.ss_sp = room;
    ours.ss_size = sizeof room;
    sigaltstack(&ours, nullptr);
}

}  // namespace

void endFaultsThroughExitHooks() {
    static const bool installed = [] {
        useAlternateStack();
        struct sigaction action {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (const int number : kFaults) sigaddset(&action.sa_mask, number);
        for (std::size_t i = 0; i < std::size(kFaults); ++i) sigaction(kFaults[i], &action, &faultActionsBefore[i]);
        return true;
    }();
    (void)installed;
}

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
