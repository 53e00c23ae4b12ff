#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A recorded session: every answer that the platform's services gave the program, in the order
// given. The program is deterministic, so these answers are its whole history: fed back in the same
// order they bring the same program to the same state, output for output. Outputs are not kept.
enum class AnswerKind : std::uint8_t {
    noKey = 1,     // A key test found no key waiting.
    keyWaiting,    // A key test found a key waiting.
    key,           // A key read: number is its code.
    word,          // A typed word: text.
    hundredths,    // A clock reading in hundredths: number.
    milliseconds,  // A clock reading in milliseconds: number.
    nameFree,      // Nothing had the name asked about.
    nameTaken,     // Something had it.
    placed,        // A new file given its name: number is the FileResult kind, text its error.
};

struct Answer {
    AnswerKind kind = AnswerKind::noKey;
    std::int64_t number = 0;
    std::string text;

    bool operator==(const Answer&) const = default;
};

// A run of equal answers, kept once with their count: a key test that keeps finding no key while A
// runs for minutes is one entry.
struct AnswerRun {
    Answer answer;
    std::uint64_t count = 1;

    bool operator==(const AnswerRun&) const = default;
};

// The bounds a journal keeps; a reader refuses anything beyond them.
inline constexpr std::size_t kMaxJournalBytes = 1024 * 1024;
inline constexpr std::size_t kMaxWordLength = 255;
inline constexpr std::size_t kMaxErrorLength = 1024;
inline constexpr std::uint64_t kMaxRunLength = std::uint64_t{1} << 48;
inline constexpr std::uint64_t kMaxAnswers = std::uint64_t{1} << 56;
inline constexpr std::uint8_t kJournalFormatVersion = 1;

class Journal {
public:
    // Adds one answer, to the last run when it is the same answer and shorter than kMaxRunLength.
    void append(const Answer& answer);
    // Adds a run of answers, as append() would one by one.
    void appendRun(const AnswerRun& run);
    // Takes the latest answer away; false when there is none.
    bool dropLast();

    const std::vector<AnswerRun>& runs() const { return entries; }
    std::uint64_t answers() const { return answerCount; }
    bool empty() const { return entries.empty(); }
    // The length of encode()'s bytes for a program version of versionLength bytes.
    std::size_t encodedSize(std::size_t versionLength) const { return headerSize(versionLength) + bodyBytes + 4; }

    // The journal's bytes (docs/session-journal.md): a header with the format version and the
    // program's version, the runs, and a checksum.
    std::string encode(std::string_view programVersion) const;

    bool operator==(const Journal&) const = default;

private:
    static std::size_t headerSize(std::size_t versionLength);

    std::vector<AnswerRun> entries;
    std::uint64_t answerCount = 0;
    std::size_t bodyBytes = 0;  // The encoded runs' length, kept as answers come.
};

// What reading a journal gave: the journal, or why it cannot be trusted, naming the byte where the
// fault was found ("byte 17: ...").
struct JournalRead {
    bool ok = false;
    Journal journal;
    std::string error;
};

// Reads bytes that encode() wrote. Refuses a journal of another format or program version, one cut
// short or with bytes after its end, one whose checksum does not match (changed or damaged), and
// one with a value out of the bounds above, or longer than kMaxJournalBytes.
JournalRead readJournal(std::string_view bytes, std::string_view programVersion);

// The CRC-32 (that of zlib and PNG) that ends a journal, of every byte before it.
std::uint32_t journalChecksum(std::string_view bytes);

// The version of this program, which every journal it writes carries and every journal it reads
// must carry.
std::string_view programVersion();
