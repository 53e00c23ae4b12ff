// Replaces the global allocator so that a test can make memory run out at a chosen moment, or see
// the order in which nodes are made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "core/exit_hooks.h"
#include "core/fatal.h"
#include "core/random.h"
#include "test_trees.h"
#include "tree/tree.h"

// The replaced operators pair malloc with free, which GCC cannot see once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
bool allocationsFail = false;
std::vector<std::size_t>* allocationLog = nullptr;
}  // namespace

void* operator new(std::size_t size) {
    if (allocationLog != nullptr) allocationLog->push_back(size);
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
            grow(parent);
            Tree child;
            allocationsFail = true;
            EXPECT_EQ(child.copyTree(parent.root), BuildFaults{});
        },
        ::testing::ExitedWithCode(kFatalExitStatus), "^Out of memory.\n$");
}

// The hooks that run on an error, such as the terminal's restore; the others do not run.
TEST(OutOfMemory, ExitHooksRunBeforeTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            addExitHook([](ExitCause, void*) { std::fputs("not on an error\n", stderr); }, nullptr, false);
            addExitHook(
                [](ExitCause cause, void*) { std::fputs(cause == ExitCause::error ? "restored\n" : "?\n", stderr); },
                nullptr, true);
            installOutOfMemoryHandler();
            allocationsFail = true;
            Tree tree;
        },
        ::testing::ExitedWithCode(kFatalExitStatus), "^restored\nOut of memory.\n$");
}

// The copy makes both children of a binary node, left first, when it visits that node, and walks
// the right subtree first: root holder, Plus, X, Minus, 3, Y. Node sizes tell the classes apart.
TEST(CopyOrder, ChildrenAreMadeOneLevelAheadOfTheWalk) {
    using namespace make;
    auto source = make::tree(binary<Plus>(x(), binary<Minus>(number(3), y())));
    const std::size_t unary = sizeof(Group), binary = sizeof(Plus), terminal = sizeof(Number);
    ASSERT_NE(unary, binary);
    ASSERT_NE(binary, terminal);
    Tree copy;
    std::vector<std::size_t> log;
    log.reserve(64);
    allocationLog = &log;
    EXPECT_EQ(copy.copyTree(source->root), BuildFaults{});
    allocationLog = nullptr;
    std::vector<std::size_t> nodes;
    for (const std::size_t size : log) {
        if (size == unary || size == binary || size == terminal) nodes.push_back(size);
    }
    EXPECT_EQ(nodes, (std::vector<std::size_t>{unary, binary, terminal, binary, terminal, terminal}));
    EXPECT_EQ(printed(copy.root), "((X+(3-Y)))");
}
