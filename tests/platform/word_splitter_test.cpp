#include "platform/word_splitter.h"

#include <gtest/gtest.h>

#include <deque>

#include "workspace/picture_export.h"

namespace {
struct TypedLines {
    std::deque<std::string> lines;
    int reads = 0;
    WordSplitter::LineSource source() {
        return [this]() -> std::optional<std::string> {
            if (lines.empty()) return std::nullopt;
            ++reads;
            std::string line = lines.front();
            lines.pop_front();
            return line;
        };
    }
};
}  // namespace

TEST(WordSplitter, RestOfTheLineStaysPendingForTheNextWord) {
    TypedLines typed{{"  pic one", "two"}};
    WordSplitter words;
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "pic");
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "one");
    EXPECT_EQ(typed.reads, 1) << "the pending word must be taken without reading a new line";
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "two");
}

TEST(WordSplitter, SkipsEmptyAndBlankLines) {
    TypedLines typed{{"", " \t ", "\r", "name"}};
    WordSplitter words;
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "name");
}

TEST(WordSplitter, EndOfInputGivesAnEmptyWord) {
    TypedLines typed{{"   "}};
    WordSplitter words;
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "");
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "");
}

TEST(WordSplitter, CutsLongWordsToTheFileNameBound) {
    TypedLines typed{{std::string(100000, 'a') + " next"}};
    WordSplitter words;
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), std::string(kMaxFileNameLength, 'a'));
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "next");
}

TEST(WordSplitter, KeepsEveryOtherByte) {
    TypedLines typed{{"d\xc3\xa9j\xe0/x"}};
    WordSplitter words;
    EXPECT_EQ(words.nextWord(kMaxFileNameLength, typed.source()), "d\xc3\xa9j\xe0/x");
}
