#include "platform/posix/pipe_key_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/scripted/recording_console.h"
#include "platform/scripted/scripted_clock.h"
#include "platform/source_keyboard.h"

namespace {
// Standard input as a pipe that holds the bytes and has ended.
struct EndedPipe {
    explicit EndedPipe(const std::string& bytes) {
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(ends[1]);
    }
    ~EndedPipe() { ::close(ends[0]); }
    int ends[2] = {-1, -1};
};
}  // namespace

// Piped bytes are the PC's key codes: a NUL and the byte after it are one named key, and whatever
// the keys, the keyboard reads the bytes back as they came.
TEST(PipeKeySource, NulBytesPairWithTheirScanCodeAndTheCodesAreTheBytes) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"characters", "ab", {Key{'a', 0}, Key{'b', 0}}},
        {"a named key", std::string("\0Hx", 3), {Key{0, 'H'}, Key{'x', 0}}},
        {"a NUL that a NUL follows is the 0 alone", std::string("\0\0P", 3), {Key{0, 0}, Key{0, 'P'}}},
        {"a NUL at the end is the 0 alone", std::string("q\0", 2), {Key{'q', 0}, Key{0, 0}}},
    };
    for (const Case& c : cases) {
        {
            EndedPipe pipe(c.bytes);
            PipeKeySource source(pipe.ends[0]);
            std::vector<Key> keys;
            while (auto key = source.nextKey(10)) keys.push_back(*key);
            EXPECT_EQ(keys, c.keys) << c.label;
            EXPECT_TRUE(source.ended()) << c.label;
        }
        EndedPipe pipe(c.bytes);
        PipeKeySource source(pipe.ends[0]);
        NullDisplay display;
        RecordingConsole echo;
        ScriptedClock clock;
        SourceKeyboard keyboard(source, display, echo, clock);
        std::string codes;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) codes.push_back(static_cast<char>(keyboard.waitKey()));
        EXPECT_EQ(codes, c.bytes) << c.label;
        EXPECT_EQ(keyboard.waitKey(), kEndOfInputKey) << c.label;
    }
}
