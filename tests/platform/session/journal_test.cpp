/*
 * Exercises the journal, a list of a session's answers kept as runs of equal neighbours, through
 * the path append, encode, read and compare. One group of tests sends journals round that loop and
 * expects the same runs and bytes back. Another damages the bytes or writes answers by hand, and
 * expects a refusal whose message gives the byte where reading failed. The two helpers feed both
 * groups: one builds a journal with an answer of each kind, the other wraps raw answer bytes in a
 * valid header, length and checksum.
 */
#include "platform/session/journal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Holds all nine kinds along with awkward values: a run of 1000, a key of 0, a word with a control
// character in it, a negative clock reading, and the extremes of the 64-bit and 32-bit numbers.
// The closing answer carries text, which later tests rely on.
Journal sampleJournal() {
    Journal journal;
    journal.append({AnswerKind::key, ' ', {}});
    journal.append({AnswerKind::hundredths, 4242, {}});
    for (int i = 0; i < 1000; ++i) journal.append({AnswerKind::noKey, 0, {}});
    journal.append({AnswerKind::keyWaiting, 0, {}});
    journal.append({AnswerKind::key, 0, {}});
    journal.append({AnswerKind::key, 0x48, {}});
    journal.append({AnswerKind::word, 0, "name\bx"});
    journal.append({AnswerKind::milliseconds, -7, {}});
    journal.append({AnswerKind::milliseconds, INT64_MAX, {}});
    journal.append({AnswerKind::hundredths, INT32_MIN, {}});
    journal.append({AnswerKind::nameFree, 0, {}});
    journal.append({AnswerKind::nameTaken, 0, {}});
    journal.append({AnswerKind::placed, 0, {}});
    journal.append({AnswerKind::placed, 3, "No space left on device"});
    return journal;
}

// A journal of program version "1.0" holding body as its answers, with the right length and
// checksum, so that a reader must find the fault in the answers themselves.
std::string withBody(std::string_view body) {
    std::string bytes = Journal{}.encode("1.0");
    // An empty journal ends in a four-byte body length and a four-byte checksum. Both depend on
    // the body, so they are cut off and written afresh.
    bytes.resize(bytes.size() - 8);
    // The length goes low byte first: a body of 303 bytes gives 2F 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((body.size() >> shift) & 0xFF);
    bytes += body;
    // The sum is taken over the header, the length and the body, so it has to be worked out after
    // these are in place and before its own bytes are added.
    const std::uint32_t sum = journalChecksum(bytes);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((sum >> shift) & 0xFF);
    return bytes;
}

TEST(Journal, RoundTripsEveryKindOfAnswer) {
    const Journal journal = sampleJournal();
    const std::string bytes = journal.encode("1.0");
    // The argument is the length of the version text, here the three characters of "1.0", since
    // the header's size depends on it.
    EXPECT_EQ(bytes.size(), journal.encodedSize(3));
    const JournalRead read = readJournal(bytes, "1.0");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.journal, journal);
    EXPECT_EQ(read.journal.answers(), journal.answers());
    EXPECT_EQ(read.journal.encode("1.0"), bytes);
}

TEST(Journal, KeepsRunsOfTheSameAnswerAsCounts) {
    Journal journal;
    for (int i = 0; i < 1000000; ++i) journal.append({AnswerKind::noKey, 0, {}});
    journal.append({AnswerKind::keyWaiting, 0, {}});
    ASSERT_EQ(journal.runs().size(), 2U);
    EXPECT_EQ(journal.runs()[0].count, 1000000U);
    EXPECT_EQ(journal.answers(), 1000001U);
    // A run costs a kind byte with its top bit set and then its count in groups of seven bits. As
    // 1000000 is below 2^21, three count bytes do, and the whole body is five bytes.
    EXPECT_LT(journal.encode("1.0").size(), 32U);
}

// Two runs of equal answers that a reader takes one after the other were once kept as one run past
// the bound, and the journal encoded from them could not be read.
TEST(Journal, KeepsNoRunLongerThanAJournalMayHold) {
    const std::string fullRun = "\x81\x80\x80\x80\x80\x80\x80\x40";  // 2^48 key tests that found no key.
    // The full run is met by an equal answer after it, before it, and by another full run with
    // three more. Each join would pass the bound if the counts were simply added.
    for (const std::string& body : {fullRun + "\x01", "\x01" + fullRun, fullRun + fullRun + "\x81\x03"}) {
        const JournalRead read = readJournal(withBody(body), "1.0");
        ASSERT_TRUE(read.ok) << read.error;
        const JournalRead again = readJournal(read.journal.encode("1.0"), "1.0");
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_EQ(again.journal, read.journal);
        for (const AnswerRun& run : read.journal.runs()) EXPECT_LE(run.count, kMaxRunLength);
    }

    Journal journal;
    // The bound splits this into two full runs and a rest of 3. The single answer appended next
    // joins that rest, which makes the count of 4 expected below.
    journal.appendRun({{AnswerKind::noKey, 0, {}}, 2 * kMaxRunLength + 3});
    journal.append({AnswerKind::noKey, 0, {}});
    ASSERT_EQ(journal.runs().size(), 3U);
    EXPECT_EQ(journal.runs()[1].count, kMaxRunLength);
    EXPECT_EQ(journal.runs()[2].count, 4U);
    EXPECT_EQ(journal.answers(), 2 * kMaxRunLength + 4);
    EXPECT_EQ(journal.encode("1.0").size(), journal.encodedSize(3));
    EXPECT_EQ(readJournal(journal.encode("1.0"), "1.0").journal, journal);
}

TEST(Journal, DropLastUndoesAppend) {
    Journal journal = sampleJournal();
    const Journal before = journal;
    journal.append({AnswerKind::key, 'q', {}});
    ASSERT_TRUE(journal.dropLast());
    EXPECT_EQ(journal, before);
    EXPECT_EQ(journal.encode("v"), before.encode("v"));
    // This equals the sample's last answer, so it lengthens that run to 2 instead of starting a
    // new one. Dropping it must take the count back to 1, where dropping the 'q' above removed a
    // whole run.
    journal.append({AnswerKind::placed, 3, "No space left on device"});
    ASSERT_TRUE(journal.dropLast());
    EXPECT_EQ(journal, before);
    EXPECT_FALSE(Journal{}.dropLast());
}

TEST(Journal, RandomJournalsRoundTrip) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        Journal journal;
        const int answers = static_cast<int>(random() % 200);
        for (int i = 0; i < answers; ++i) {
            // Gives 1 to 9, the numbers of the known kinds; 0 is refused by the reader, as a later
            // test shows.
            const auto kind = static_cast<AnswerKind>(1 + random() % 9);
            Answer answer{kind, 0, {}};
            if (kind == AnswerKind::key) answer.number = random() % 256;
            if (kind == AnswerKind::hundredths) answer.number = static_cast<std::int32_t>(random());
            // The generator gives 32 bits and the shift is at most 31, so the largest value is
            // 2^63 - 2^31, which still fits a signed 64-bit number.
            if (kind == AnswerKind::milliseconds)
                answer.number = static_cast<std::int64_t>(random()) << (random() % 32);
            if (kind == AnswerKind::placed) answer.number = random() % 4;
            if (kind == AnswerKind::word || kind == AnswerKind::placed) answer.text.assign(random() % 40, 'a');
            // About one answer in four is repeated, up to 299 times, to form runs. A repeat of 0
            // leaves the answer out, which can bring equal neighbours together.
            const int repeat = random() % 4 == 0 ? static_cast<int>(random() % 300) : 1;
            for (int r = 0; r < repeat; ++r) journal.append(answer);
        }
        const std::string bytes = journal.encode("2.5.1");
        const JournalRead read = readJournal(bytes, "2.5.1");
        ASSERT_TRUE(read.ok) << trial << ": " << read.error;
        EXPECT_EQ(read.journal, journal) << trial;
    }
}

TEST(Journal, RefusesAJournalCutAnywhere) {
    const std::string bytes = sampleJournal().encode("1.0");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const JournalRead read = readJournal(bytes.substr(0, length), "1.0");
        EXPECT_FALSE(read.ok) << length;
        // Searching backwards from position 0 can match at the very start alone, so this asks that
        // the message begin with "byte ".
        EXPECT_EQ(read.error.rfind("byte ", 0), 0U) << length << ": " << read.error;
    }
    const JournalRead read = readJournal(bytes.substr(0, bytes.size() - 1), "1.0");
    EXPECT_NE(read.error.find("cut short"), std::string::npos) << read.error;
}

TEST(Journal, RefusesAJournalChangedAnywhere) {
    const std::string bytes = sampleJournal().encode("1.0");
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (const int flip : {0x01, 0x80, 0xFF}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            const JournalRead read = readJournal(changed, "1.0");
            EXPECT_FALSE(read.ok) << at << " ^ " << flip;
            EXPECT_EQ(read.error.rfind("byte ", 0), 0U) << at << ": " << read.error;
        }
    }
    std::string changed = bytes;
    // Ten bytes from the end lies within the text of the last answer, ahead of the four checksum
    // bytes. Kinds and lengths stay valid there, so the checksum is what must catch the change.
    changed[bytes.size() - 10] ^= 0x01;
    EXPECT_NE(readJournal(changed, "1.0").error.find("checksum does not match"), std::string::npos);
}

TEST(Journal, RefusesWhatItCannotTrust) {
    const std::string good = sampleJournal().encode("1.0");
    std::string otherFormat = good;
    // Offset 4 holds the format version. The checksum is left stale on purpose of the case below:
    // the message must name the version, so that is checked before the checksum.
    otherFormat[4] = 2;
    struct Case {
        const char* label;
        std::string bytes;
        std::string_view version;
        std::string says;
    };
    const Case cases[] = {
        {"empty", "", "1.0", "byte 0: not a session journal"},
        {"another file", "P3\n640 480\n", "1.0", "byte 0: not a session journal"},
        {"another format", otherFormat, "1.0", "byte 4: format version 2, but this program reads version 1"},
        {"another program", good, "1.1", "byte 5: recorded by zorvane 1.0, but this is zorvane 1.1"},
        {"bytes after the end", good + "x", "1.0", "byte " + std::to_string(good.size()) + ": 1 bytes follow"},
        {"too long", std::string(kMaxJournalBytes + 1, 'Z'), "1.0", "more than the 1048576"},
    };
    for (const Case& c : cases) {
        const JournalRead read = readJournal(c.bytes, c.version);
        EXPECT_FALSE(read.ok) << c.label;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.label << ": " << read.error;
    }
}

TEST(Journal, RefusesAnswersOutOfBounds) {
    // The empty journal's last four bytes are its checksum, and a body begins where that checksum
    // stood.
    const std::string bodyAt = std::to_string(Journal{}.encode("1.0").size() - 4);
    // Kind 4 is a word, and its length AC 02 reads as 0x2C + (2 << 7) = 300. The letters are all
    // present, so the length is refused for its size and not for missing bytes.
    const std::string longWord = std::string("\x04\xAC\x02", 3) + std::string(300, 'a');
    struct Case {
        const char* label;
        std::string body;
        const char* says;
    };
    // Kind 0 is built by count because a literal would end at its zero byte. The run too long
    // counts 2^49, and the hundredths carry 16 << 28 = 2^32. The word cut short is split into two
    // literals, since a and b would otherwise be read as further digits of the hex escape.
    const Case cases[] = {
        {"unknown kind", "\x0F", "unknown answer kind 15"},
        {"kind 0", std::string(1, '\0'), "unknown answer kind 0"},
        {"a run of one", "\x81\x01", "a run of 1 answers is out of bounds"},
        {"a run too long", "\x81\x80\x80\x80\x80\x80\x80\x80\x01", "is out of bounds"},
        {"a word too long", longWord, "a word of 300 bytes is out of bounds"},
        {"a result kind", "\x09\x07\x00", "a file's result 7 is out of bounds"},
        {"hundredths past 32 bits", "\x05\x80\x80\x80\x80\x10", "hundredths is out of bounds"},
        {"a number past 64 bits", "\x06\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", "a clock reading is out of bounds"},
        {"a key cut short", "\x01\x03", "cut short in a key"},
        {"a word cut short",
         "\x04\x05"
         "ab",
         "cut short in a word"},
    };
    for (const Case& c : cases) {
        const JournalRead read = readJournal(withBody(c.body), "1.0");
        EXPECT_FALSE(read.ok) << c.label;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.label << ": " << read.error;
        EXPECT_EQ(read.error.rfind("byte ", 0), 0U) << c.label << ": " << read.error;
    }
    // The place named is the journal's byte, counted from its start.
    EXPECT_EQ(readJournal(withBody("\x0F"), "1.0").error.rfind("byte " + bodyAt + ":", 0), 0U);
    // One answer followed by a run of five equal ones is accepted, though a journal built by
    // appending would hold them as a single run of six.
    EXPECT_TRUE(readJournal(withBody("\x01\x81\x05"), "1.0").ok);
}

}  // namespace
