/*
 * Packs a session's answers into a compact byte form and reads it back. Journal gathers answers
 * into runs and keeps bodyBytes equal to what putRun will write for them, because encode puts that
 * length in the header ahead of the runs. readJournal checks the frame, the checksum and the
 * version, then passes each run from Reader to Journal::appendRun, which rebuilds the same
 * counters. payloadSize, putRun and Reader::payload describe one layout three times, so a change
 * to one needs the same change in the others.
 */
#include "platform/session/journal.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace {

constexpr std::string_view kMagic = "ZVSJ";
// Set in a run's tag byte when a count follows, so the answer kinds must stay below 0x80. Five
// noKey answers become 0x81 0x05, a single one just 0x01.
constexpr std::uint8_t kRunFlag = 0x80;
constexpr std::size_t kMaxVersionLength = 64;
constexpr std::uint8_t kLastResultKind = 3;  // FileResult::Kind::failed.

// Must agree with putVarint byte for byte: 0 to 127 take one byte, 128 takes two, the largest
// 64-bit value ten.
std::size_t varintSize(std::uint64_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// Seven bits to a byte, lowest first, with the top bit set on each byte but the last: 300 becomes
// 0xAC 0x02.
void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Interleaves the signs so that small negative numbers stay short as varints: 0, -1, 1, -2 become
// 0, 1, 2, 3. The shift is done unsigned, so the sign bit drops out without overflow.
std::uint64_t zigzag(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    return value < 0 ? ~(bits << 1) : bits << 1;
}

// The low bit tells the sign: 3 halves to 1 and, being odd, is inverted to -2.
std::int64_t unzigzag(std::uint64_t value) {
    const std::uint64_t magnitude = value >> 1;
    return static_cast<std::int64_t>((value & 1) != 0 ? ~magnitude : magnitude);
}

void putLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

// The table is built once, on the first call. No bytes at all give 0, as the starting value and
// the final inversion cancel out.
std::uint32_t journalChecksum(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

namespace {

// The bytes that putRun writes after the tag and count. A word "AB" takes 3: one for its length
// and two for its text.
std::size_t payloadSize(const Answer& answer) {
    switch (answer.kind) {
        case AnswerKind::noKey:
        case AnswerKind::keyWaiting:
        case AnswerKind::nameFree:
        case AnswerKind::nameTaken: return 0;
        case AnswerKind::key: return 1;
        case AnswerKind::word: return varintSize(answer.text.size()) + answer.text.size();
        case AnswerKind::hundredths:
        case AnswerKind::milliseconds: return varintSize(zigzag(answer.number));
        case AnswerKind::placed: return 1 + varintSize(answer.text.size()) + answer.text.size();
    }
    return 0;
}

// The count takes room only from 2 up: a noKey run is 1 byte for one answer, 2 bytes for 2 to 127,
// and 3 bytes at 128.
std::size_t runSize(const AnswerRun& run) {
    return 1 + (run.count > 1 ? varintSize(run.count) : 0) + payloadSize(run.answer);
}

void putRun(std::string& out, const AnswerRun& run) {
    const auto tag = static_cast<std::uint8_t>(run.answer.kind);
    out += static_cast<char>(run.count > 1 ? tag | kRunFlag : tag);
    if (run.count > 1) putVarint(out, run.count);
    const Answer& answer = run.answer;
    switch (answer.kind) {
        case AnswerKind::noKey:
        case AnswerKind::keyWaiting:
        case AnswerKind::nameFree:
        case AnswerKind::nameTaken: return;
        case AnswerKind::key: out += static_cast<char>(answer.number); return;
        case AnswerKind::word:
            putVarint(out, answer.text.size());
            out += answer.text;
            return;
        case AnswerKind::hundredths:
        case AnswerKind::milliseconds: putVarint(out, zigzag(answer.number)); return;
        case AnswerKind::placed:
            out += static_cast<char>(answer.number);
            putVarint(out, answer.text.size());
            out += answer.text;
            return;
    }
}

// Reads the journal's bytes front to back up to a limit; the first fault stops it and names its
// byte, counted from the journal's start.
class Reader {
public:
    // Keeps only a view, so the journal's bytes must outlive the reader. The limit starts at their
    // end and is drawn in later by endAt().
    explicit Reader(std::string_view journalBytes) : bytes(journalBytes), limit(journalBytes.size()) {}

    std::size_t position() const { return at; }
    void moveTo(std::size_t position) { at = position; }
    void endAt(std::size_t end) { limit = end; }
    bool atEnd() const { return at >= limit; }
    const std::string& error() const { return fault; }

    // Returns false in each case, so that a caller can report and leave in one statement. A later
    // fault never replaces the first.
    bool fail(std::size_t where, const std::string& what) {
        if (fault.empty()) fault = "byte " + std::to_string(where) + ": " + what;
        return false;
    }

    bool byte(std::uint8_t& value, const char* what) {
        if (at >= limit) return fail(at, std::string("the journal is cut short in ") + what);
        value = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }

    bool varint(std::uint64_t& value, const char* what) {
        const std::size_t start = at;
        value = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t part = 0;
            if (!byte(part, what)) return false;
            // Nine bytes have filled bits 0 to 62, so the tenth has room for bit 63 alone. A part
            // above 1 would lose bits or ask for an eleventh byte.
            if (shift == 63 && part > 1) return fail(start, std::string(what) + " is out of bounds");
            value |= std::uint64_t{part & 0x7FU} << shift;
            if ((part & 0x80) == 0) return true;
            if (shift == 63) return fail(start, std::string(what) + " is out of bounds");
        }
    }

    bool text(std::string& value, std::size_t maxLength, const char* what) {
        const std::size_t start = at;
        std::uint64_t length = 0;
        if (!varint(length, what)) return false;
        // The length is tested before anything is copied, so a huge one costs no memory.
        if (length > maxLength) {
            return fail(start, std::string(what) + " of " + std::to_string(length) +
                                   " bytes is out of bounds (at most " + std::to_string(maxLength) + ")");
        }
        // Subtracting cannot wrap, as the position never passes the limit, whereas adding a large
        // length to the position could. The fault names the limit, where the bytes run out.
        if (limit - at < length) return fail(limit, std::string("the journal is cut short in ") + what);
        value.assign(bytes.substr(at, length));
        at += length;
        return true;
    }

    bool run(AnswerRun& run) {
        const std::size_t start = at;
        std::uint8_t tag = 0;
        if (!byte(tag, "an answer")) return false;
        const auto kind = static_cast<std::uint8_t>(tag & ~kRunFlag);
        // The kinds are numbered without gaps from noKey to placed, so two comparisons cover them.
        // A kind added after placed needs this bound moved.
        if (kind < static_cast<std::uint8_t>(AnswerKind::noKey) ||
            kind > static_cast<std::uint8_t>(AnswerKind::placed)) {
            return fail(start, "unknown answer kind " + std::to_string(kind));
        }
        run.answer.kind = static_cast<AnswerKind>(kind);
        run.count = 1;
        if ((tag & kRunFlag) != 0) {
            const std::size_t countAt = at;
            if (!varint(run.count, "a run's count")) return false;
            // putRun writes a single answer without the flag, so a flagged count of 0 or 1 is
            // refused.
            if (run.count < 2 || run.count > kMaxRunLength) {
                return fail(countAt, "a run of " + std::to_string(run.count) + " answers is out of bounds");
            }
        }
        return payload(run.answer);
    }

private:
    // Sets only the fields that the kind uses. The answer must come in fresh, or a leftover number
    // or text would make equal answers compare unequal.
    bool payload(Answer& answer) {
        const std::size_t start = at;
        std::uint8_t code = 0;
        std::uint64_t number = 0;
        switch (answer.kind) {
            case AnswerKind::noKey:
            case AnswerKind::keyWaiting:
            case AnswerKind::nameFree:
            case AnswerKind::nameTaken: return true;
            case AnswerKind::key:
                if (!byte(code, "a key")) return false;
                answer.number = code;
                return true;
            case AnswerKind::word: return text(answer.text, kMaxWordLength, "a word");
            case AnswerKind::hundredths:
                if (!varint(number, "a clock reading")) return false;
                answer.number = unzigzag(number);
                // This clock gives 32-bit readings, so 2147483648 is refused, while milliseconds
                // may use all 64 bits.
                if (answer.number < INT32_MIN || answer.number > INT32_MAX) {
                    return fail(start,
                                "a clock reading of " + std::to_string(answer.number) + " hundredths is out of bounds");
                }
                return true;
            case AnswerKind::milliseconds:
                if (!varint(number, "a clock reading")) return false;
                answer.number = unzigzag(number);
                return true;
            case AnswerKind::placed:
                if (!byte(code, "a file's result")) return false;
                if (code > kLastResultKind)
                    return fail(start, "a file's result " + std::to_string(code) + " is out of bounds");
                answer.number = code;
                return text(answer.text, kMaxErrorLength, "a file's error");
        }
        return true;
    }

    std::string_view bytes;
    std::size_t at = 0;
    std::size_t limit;
    std::string fault;
};

// The inverse of putLittleEndian32; needs at least four bytes. The cast keeps a byte of 0x80 or
// more from being sign-extended over the bytes already gathered.
std::uint32_t littleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

// A run never grows past kMaxRunLength, the most a journal's run may hold, so that whatever a
// journal holds encodes to bytes that read back: equal answers past it begin a new run.
void Journal::append(const Answer& answer) {
    ++answerCount;
    if (!entries.empty() && entries.back().answer == answer && entries.back().count < kMaxRunLength) {
        // The old size comes off before the count changes and the new one goes on after, because
        // the count itself may grow: from 127 to 128 it takes a second byte.
        bodyBytes -= runSize(entries.back());
        ++entries.back().count;
        bodyBytes += runSize(entries.back());
        return;
    }
    entries.push_back({answer, 1});
    bodyBytes += runSize(entries.back());
}

// Fills the last run first, then opens new ones. If that run is 1 short of kMaxRunLength and 3
// equal answers come, 1 joins it and 2 begin another. A count of 0 changes nothing.
void Journal::appendRun(const AnswerRun& run) {
    std::uint64_t left = run.count;
    answerCount += left;
    if (left > 0 && !entries.empty() && entries.back().answer == run.answer) {
        const std::uint64_t added = std::min(left, kMaxRunLength - entries.back().count);
        bodyBytes -= runSize(entries.back());
        entries.back().count += added;
        bodyBytes += runSize(entries.back());
        left -= added;
    }
    while (left > 0) {
        entries.push_back({run.answer, std::min(left, kMaxRunLength)});
        bodyBytes += runSize(entries.back());
        left -= entries.back().count;
    }
}

bool Journal::dropLast() {
    if (entries.empty()) return false;
    --answerCount;
    bodyBytes -= runSize(entries.back());
    // A run that reaches 0 is removed, so no stored run is ever empty and the next append()
    // compares with a real answer.
    if (--entries.back().count == 0) {
        entries.pop_back();
    } else {
        bodyBytes += runSize(entries.back());
    }
    return true;
}

// Magic, format byte, version length, version and the four bytes of the body's length: 4 + 1 + 1 +
// 5 + 4 = 15 for a version of five bytes.
std::size_t Journal::headerSize(std::size_t versionLength) {
    return kMagic.size() + 1 + varintSize(versionLength) + versionLength + 4;
}

std::string Journal::encode(std::string_view version) const {
    std::string out;
    out.reserve(encodedSize(version.size()));
    out += kMagic;
    out += static_cast<char>(kJournalFormatVersion);
    putVarint(out, version.size());
    out += version;
    putLittleEndian32(out, static_cast<std::uint32_t>(bodyBytes));
    for (const AnswerRun& run : entries) putRun(out, run);
    // The checksum is computed before its own bytes are appended, so it covers the header and all
    // the runs but not itself.
    putLittleEndian32(out, journalChecksum(out));
    return out;
}

// Every check before the answers that is cheap comes first; the checksum is tested before any
// answer is read, so that a changed byte is reported as such and not as whatever it turned into.
JournalRead readJournal(std::string_view bytes, std::string_view version) {
    JournalRead read;
    // Leaves ok false, but runs read before the fault stay in the journal, so a caller must look
    // at ok first.
    const auto refuse = [&read](std::string why) {
        read.error = std::move(why);
        return read;
    };
    if (bytes.size() > kMaxJournalBytes) {
        return refuse("the journal is " + std::to_string(bytes.size()) + " bytes, more than the " +
                      std::to_string(kMaxJournalBytes) + " a session journal may have");
    }
    if (bytes.substr(0, kMagic.size()) != kMagic)
        return refuse("byte 0: not a session journal (it does not begin with ZVSJ)");
    Reader reader(bytes);
    reader.moveTo(kMagic.size());
    std::uint8_t format = 0;
    if (!reader.byte(format, "the header")) return refuse(reader.error());
    if (format != kJournalFormatVersion) {
        return refuse("byte 4: format version " + std::to_string(format) + ", but this program reads version " +
                      std::to_string(kJournalFormatVersion));
    }
    const std::size_t versionAt = reader.position();
    std::string recordedBy;
    if (!reader.text(recordedBy, kMaxVersionLength, "the program's version")) return refuse(reader.error());
    const std::size_t lengthAt = reader.position();
    if (bytes.size() < lengthAt + 4)
        return refuse("byte " + std::to_string(lengthAt) + ": the journal is cut short in the header");
    const std::size_t bodyAt = lengthAt + 4;
    // Added in 64 bits, so that even the largest 32-bit length cannot wrap past the size checks
    // below. With a five-byte version and 2 bytes of runs, the body starts at 15, ends at 17, and
    // the whole must be 21 bytes.
    const std::uint64_t endAt = bodyAt + std::uint64_t{littleEndian32(bytes.substr(lengthAt, 4))};
    if (bytes.size() < endAt + 4) {
        return refuse("byte " + std::to_string(bytes.size()) + ": the journal is cut short: its answers run to byte " +
                      std::to_string(endAt) + " and a checksum follows them");
    }
    if (bytes.size() > endAt + 4) {
        return refuse("byte " + std::to_string(endAt + 4) + ": " + std::to_string(bytes.size() - endAt - 4) +
                      " bytes follow the journal's end");
    }
    if (journalChecksum(bytes.substr(0, endAt)) != littleEndian32(bytes.substr(endAt, 4))) {
        return refuse("byte " + std::to_string(endAt) +
                      ": the checksum does not match: the journal was changed or damaged");
    }
    // Compared only after the checksum, so that a damaged version is reported as damage and not as
    // another program's journal.
    if (recordedBy != version) {
        return refuse("byte " + std::to_string(versionAt) + ": recorded by zorvane " + recordedBy +
                      ", but this is zorvane " + std::string(version) + ", which may not replay it the same");
    }
    // The body's length was read around the reader, so its position must be moved past those four
    // bytes. The new limit keeps a faulty last run from reading into the checksum.
    reader.moveTo(bodyAt);
    reader.endAt(endAt);
    while (!reader.atEnd()) {
        const std::size_t runAt = reader.position();
        AnswerRun run;
        if (!reader.run(run)) return refuse(reader.error());
        // The sum cannot wrap: at most 2^56 answers are held and a run adds at most 2^48.
        if (read.journal.answers() + run.count > kMaxAnswers) {
            return refuse("byte " + std::to_string(runAt) + ": the journal holds more answers than a session may have");
        }
        read.journal.appendRun(run);
    }
    read.ok = true;
    return read;
}

// Must not exceed kMaxVersionLength bytes, or readJournal refuses the journals that carry it.
std::string_view programVersion() { return ZORVANE_VERSION; }
