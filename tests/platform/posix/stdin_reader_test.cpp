#include "platform/posix/stdin_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/scripted/scripted_clock.h"

namespace {

// A pipe whose write end the test holds.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        ::close(ends[0]);
        if (ends[1] >= 0) ::close(ends[1]);
    }
    void write(const std::string& bytes) const {
        EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closeWriter() {
        ::close(ends[1]);
        ends[1] = -1;
    }
    int ends[2] = {-1, -1};
};

std::string takeAll(StdinReader& reader) {
    std::string taken;
    while (!reader.empty()) taken.push_back(static_cast<char>(reader.take()));
    return taken;
}

}  // namespace

TEST(StdinReader, TestsFindNothingFromMemoryForAMillisecondAfterAQuietPoll) {
    Pipe pipe;
    ScriptedClock clock;
    StdinReader reader(pipe.ends[0], 1, &clock);
    EXPECT_FALSE(reader.fill(0));  // Polls: nothing there.
    pipe.write("k");
    EXPECT_FALSE(reader.fill(0)) << "a test within the interval polls again";
    EXPECT_FALSE(reader.fill(0)) << "nor does one later within the same millisecond";
    clock.nowMs += 1;
    EXPECT_TRUE(reader.fill(0)) << "the first test after the interval polls";
    EXPECT_EQ(takeAll(reader), "k");
}

TEST(StdinReader, InputThatIsThereIsReadAsFastAsItIsAskedFor) {
    Pipe pipe;
    ScriptedClock clock;
    StdinReader reader(pipe.ends[0], 1, &clock);
    // More than one read takes: after a poll that found input, the next test polls at once.
    const std::string many(6000, 'a');
    pipe.write(many);
    std::string taken;
    while (taken.size() < many.size()) {
        ASSERT_TRUE(reader.fill(0)) << "after " << taken.size() << " bytes";
        taken += takeAll(reader);
    }
    EXPECT_EQ(taken, many);
    // The end of input is found by a test, and stays found without any more polls.
    pipe.closeWriter();
    EXPECT_TRUE(reader.fill(0));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_TRUE(reader.fill(0));
}

TEST(StdinReader, WaitsAlwaysPollAndAZeroIntervalPollsEveryTest) {
    Pipe pipe;
    ScriptedClock clock;
    StdinReader throttled(pipe.ends[0], 1, &clock);
    EXPECT_FALSE(throttled.fill(0));
    pipe.write("w");
    EXPECT_TRUE(throttled.fill(10)) << "a wait within the interval still polls";
    EXPECT_EQ(takeAll(throttled), "w");

    StdinReader everyTest(pipe.ends[0], 0, &clock);
    EXPECT_FALSE(everyTest.fill(0));
    pipe.write("t");
    EXPECT_TRUE(everyTest.fill(0));
    EXPECT_EQ(takeAll(everyTest), "t");
}
