#include "core/exit_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string ran;

// Notes its context, a letter, and the cause.
void note(ExitCause cause, void* letter) {
    ran += *static_cast<const char*>(letter);
    ran += cause == ExitCause::error ? '!' : '.';
}

const char a = 'a', b = 'b', c = 'c', d = 'd';

void* context(const char& letter) { return const_cast<char*>(&letter); }

}  // namespace

TEST(ExitHooks, RunLatestFirstOnceEachAndOnErrorOnlyWhenAsked) {
    ran.clear();
    const ExitHookId first = addExitHook(note, context(a), true);
    const ExitHookId second = addExitHook(note, context(b), false);
    const ExitHookId third = addExitHook(note, context(c), true);
    const ExitHookId removed = addExitHook(note, context(d), true);
    removeExitHook(removed);
    runExitHooks(ExitCause::error);
    EXPECT_EQ(ran, "c!a!") << "only the hooks that run on an error, latest first";
    runExitHooks(ExitCause::normal);
    EXPECT_EQ(ran, "c!a!b.") << "a hook that has run does not run again";
    runExitHooks(ExitCause::normal);
    EXPECT_EQ(ran, "c!a!b.");
    for (const ExitHookId id : {third, second, first}) removeExitHook(id);
}

TEST(ExitHooks, RemovedHooksFreeTheirPlaces) {
    const ExitHookId kept = addExitHook(note, context(a), true);
    for (int i = 0; i < 1000; ++i) {
        const ExitHookId outer = addExitHook(note, context(b), true);
        const ExitHookId inner = addExitHook(note, context(c), true);
        ASSERT_GE(inner, 0) << "after " << i << " rounds";
        removeExitHook(outer);  // Not the top one: its place is freed with the one above it.
        removeExitHook(inner);
    }
    ExitHookId ids[kMaxExitHooks];
    ExitHookId count = 0;
    for (ExitHookId id; (id = addExitHook(note, context(d), false)) >= 0;) ids[count++] = id;
    EXPECT_EQ(count, kMaxExitHooks - 1) << "every place but the kept hook's is free, and a full list says so";
    for (ExitHookId i = count - 1; i >= 0; --i) removeExitHook(ids[i]);
    removeExitHook(kept);
}

TEST(ExitHooks, ANormalExitRunsThem) {
    EXPECT_EXIT(
        {
            addExitHook(
                [](ExitCause cause, void*) { std::fputs(cause == ExitCause::normal ? "first\n" : "?\n", stderr); },
                nullptr, false);
            addExitHook([](ExitCause, void*) { std::fputs("second\n", stderr); }, nullptr, true);
            std::exit(5);
        },
        ::testing::ExitedWithCode(5), "^second\nfirst\n$");
}
