#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/memory_files.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/scripted/scripted_key_source.h"

// Runs of one key are kept together; they must still come out one key at a time, in order, each at
// its own arrival time.
TEST(ScriptedKeySource, RepeatedKeysComeOutOneByOneInOrder) {
    ScriptedClock clock;
    ScriptedKeySource keys(clock);
    keys.type("aaab");
    keys.add(characterKey('b'), 10);  // The same key as the last, arriving later.
    keys.type(std::string(70000, 'c'));
    keys.endWhenUsedUp();
    EXPECT_EQ(keys.keysLeft(), 70005u);

    std::string read;
    std::vector<std::int64_t> secondBAt;
    while (const std::optional<Key> key = keys.nextKey(100)) {
        read.push_back(static_cast<char>(key->character));
        if (read.size() == 5) secondBAt.push_back(clock.nowMs);
    }
    EXPECT_EQ(read, "aaabb" + std::string(70000, 'c'));
    EXPECT_EQ(secondBAt, std::vector<std::int64_t>{10}) << "a later key is not merged into the run before it";
    EXPECT_EQ(keys.keysLeft(), 0u);
    EXPECT_TRUE(keys.ended());
}

TEST(ScriptedKeySource, KeepsTimeoutsUnlessToldNot) {
    for (const bool keep : {true, false}) {
        ScriptedClock clock;
        ScriptedKeySource keys(clock);
        keys.keepTimeouts(keep);
        keys.type("x");
        keys.nextKey(0);
        keys.nextKey(7);
        EXPECT_EQ(keys.timeouts, (keep ? std::vector<int>{0, 7} : std::vector<int>{})) << keep;
    }
}

// Without contents the names follow the same rules: a claim of a name written is taken.
TEST(MemoryFileSystem, KeepsContentsOrOnlyCountsThem) {
    for (const bool keep : {true, false}) {
        MemoryFileSystem files(keep);
        const auto text = files.create("a.txt", FileKind::text);
        text->write("hello");
        EXPECT_EQ(text->place("a.txt", Placement::replace).kind, FileResult::Kind::written) << keep;
        const auto image = files.create("b.tga", FileKind::binary);
        image->write(std::string(1000, 'x'));
        EXPECT_EQ(image->place("a.txt", Placement::claim).kind, FileResult::Kind::taken) << keep;
        EXPECT_EQ(image->place("b.tga", Placement::claim).kind, FileResult::Kind::written) << keep;
        EXPECT_EQ(files.bytesWritten(), 1005u) << keep;
        EXPECT_EQ(files.contents().at("a.txt"), keep ? "hello" : "") << keep;
        EXPECT_TRUE(files.exists("b.tga")) << keep;
    }
}
