// Replaces the global allocator so that a test can make memory run out at a chosen moment.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/fatal.h"
#include "core/random.h"
#include "tree/tree.h"

namespace {
bool allocationsFail = false;
}

void* operator new(std::size_t size) {
    for (;;) {
        void* memory = allocationsFail ? nullptr : std::malloc(size == 0 ? 1 : size);
        if (memory != nullptr) return memory;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

TEST(OutOfMemory, CopyingEndsTheProgramWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            installOutOfMemoryHandler();
            seedRandom(7);
            Tree parent;
            parent.growTree();
            Tree child;
            allocationsFail = true;
            child.copyTree(parent.root);
        },
        ::testing::ExitedWithCode(kFatalExitStatus), "^Out of memory.\n$");
}

TEST(OutOfMemory, FatalHookRunsBeforeTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setFatalHook([] { std::fputs("restored\n", stderr); });
            installOutOfMemoryHandler();
            allocationsFail = true;
            Tree tree;
        },
        ::testing::ExitedWithCode(kFatalExitStatus), "^restored\nOut of memory.\n$");
}
