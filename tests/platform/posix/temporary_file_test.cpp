#include "platform/posix/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/posix/ending_signals.h"
#include "temp_folder.h"

TEST(TemporaryFile, ItsNameFitsWheneverTheTargetsDoes) {
    struct Case {
        std::string target;
        std::size_t maxNameLength;
        std::string pattern;
    };
    const std::string longest(255, 'n');
    const Case cases[] = {
        {"OutPut.tga", 255, ".OutPut.tga.XXXXXX"},
        {"dir/sub/OutPut.pt", 255, "dir/sub/.OutPut.pt.XXXXXX"},
        {"/abs/x", 255, "/abs/.x.XXXXXX"},
        {longest, 255, "." + std::string(247, 'n') + ".XXXXXX"},
        {"dir/" + longest, 255, "dir/." + std::string(247, 'n') + ".XXXXXX"},
        {"abcdefghij", 12, ".abcd.XXXXXX"},
        // A character of two bytes is not cut in half.
        {"ab\xc3\xa9"
         "cd",
         11, ".ab.XXXXXX"},
        {"ab\xc3\xa9"
         "cd",
         12, ".ab\xc3\xa9.XXXXXX"},
        {"dir/", 255, "dir/..XXXXXX"},
    };
    for (const Case& c : cases) {
        const std::string pattern = temporaryPatternFor(c.target, c.maxNameLength);
        EXPECT_EQ(pattern, c.pattern) << c.target;
        const std::size_t slash = pattern.rfind('/');
        EXPECT_LE(pattern.size() - (slash == std::string::npos ? 0 : slash + 1), c.maxNameLength) << c.target;
    }
}

// Every signal that ends the program removes the temporary file of a write under way and runs the
// other exit hooks (the terminal's restore, say) once; the process still ends by that signal.
TEST(TemporaryFile, EverySignalThatEndsTheProgramRemovesIt) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const int signals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE,  SIGUSR1,
                           SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGRTMIN, SIGRTMAX};
    for (const int number : signals) {
        TempFolder folder;
        EXPECT_EXIT(
            {
                endSignalsThroughExitHooks();
                addExitHook([](ExitCause, void*) { (void)!::write(STDERR_FILENO, "restored\n", 9); }, nullptr, true);
                TemporaryFile file(folder.file("OutPut.tga"));
                file.write(std::string(100000, 'x'));
                if (std::filesystem::is_empty(folder.path)) std::_Exit(3);  // It must be there to go.
                std::raise(number);
                std::_Exit(4);
            },
            ::testing::KilledBySignal(number), "^restored\n$")
            << strsignal(number);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << strsignal(number) << ": the temporary file is left";
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// A crash or an abort removes it too and runs the hooks once, then takes the action of before: the
// default ends the process by the signal, a fault of an instruction (a trap) as the instruction
// runs again, one raised as it is raised again; the address sanitizer, which takes SEGV, BUS and
// FPE, reports it and exits with status 1.
TEST(TemporaryFile, EveryCrashRemovesIt) {
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* label;
        void (*crash)();
        int signal;
        bool sanitizerReports;
    };
    const Case cases[] = {
        {"abort", [] { std::abort(); }, SIGABRT, false},
        {"a trap instruction", [] { __builtin_trap(); }, SIGILL, false},
        {"SIGSEGV raised", [] { std::raise(SIGSEGV); }, SIGSEGV, true},
        {"SIGBUS raised", [] { std::raise(SIGBUS); }, SIGBUS, true},
        {"SIGFPE raised", [] { std::raise(SIGFPE); }, SIGFPE, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto crashWithAFileUnderWay = [&] {
            endFaultsThroughExitHooks();
            endFaultsThroughExitHooks();
            addExitHook([](ExitCause, void*) { (void)!::write(STDERR_FILENO, "restored\n", 9); }, nullptr, true);
            TemporaryFile file(folder.file("OutPut.png"));
            file.write(std::string(100000, 'x'));
            if (std::filesystem::is_empty(folder.path)) std::_Exit(3);
            c.crash();
            std::_Exit(4);
        };
        if (kAddressSanitizer && c.sanitizerReports) {
            EXPECT_EXIT(crashWithAFileUnderWay(), ::testing::ExitedWithCode(1), "^restored\n") << c.label;
        } else {
            EXPECT_EXIT(crashWithAFileUnderWay(), ::testing::KilledBySignal(c.signal), "^restored\n$") << c.label;
        }
        EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << c.label << ": the temporary file is left";
    }
}

TEST(TemporaryFile, AFileSizeLimitIsAnErrorNotTheEnd) {
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    rlimit limited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limited), 0);
    limited.rlim_cur = 4096;
    EXPECT_EXIT(
        {
            endSignalsThroughExitHooks();
            setrlimit(RLIMIT_FSIZE, &limited);
            TemporaryFile file(folder.file("big.tga"));
            file.write(std::string(100000, 'x'));
            const FileResult result = file.replace(folder.file("big.tga"));
            const bool failed = result.kind == FileResult::Kind::failed;
            std::fprintf(stderr, "%s: %s\n", failed ? "failed" : "not failed", result.error.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^failed: File too large\n$");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}
