// Feeds bytes to the session journal reader twice: as they are, and mended into a journal that
// this program would trust as far as its envelope goes (this program's version, the answers'
// length and the checksum made right), so that mutations reach the answers instead of stopping
// at the checksum. A journal that reads must encode to its predicted size and to bytes that read
// back to an equal journal, and its answer count must be the sum of its runs; a short one is
// also replayed through the whole program, headless, for what the sanitizers find there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/session/journal.h"
#include "session/headless_replay.h"

namespace {

// A replay costs about what the session took to compute, and one run can stand for billions of
// answers. A couple of thousand keep the slowest input to a second or two under the sanitizers
// (five hundred M's in a row), while most inputs stop at the first answer that does not fit.
constexpr std::uint64_t kMaxReplayedAnswers = 2000;

void putLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The header as the reader takes it: magic and format version (kept as given), the program's
// version as a varint length and its bytes, then the answers' length. The mended journal keeps
// the first two and the answers, with this program's version and a length and checksum that fit.
// Empty when the bytes do not get as far as the answers' length.
std::string mended(std::string_view bytes) {
    std::size_t at = 5;
    std::uint64_t versionLength = 0;
    for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const auto part = static_cast<std::uint8_t>(bytes[at++]);
        versionLength |= std::uint64_t{part & 0x7FU} << shift;
        if ((part & 0x80) == 0) break;
    }
    if (bytes.size() < at + 8 || bytes.size() - at - 8 < versionLength) return {};
    const std::string_view answers = bytes.substr(at + versionLength + 4, bytes.size() - at - versionLength - 8);
    const std::string_view version = programVersion();
    std::string out(bytes.substr(0, 5));
    out += static_cast<char>(version.size());
    out += version;
    putLittleEndian32(out, static_cast<std::uint32_t>(answers.size()));
    out += answers;
    putLittleEndian32(out, journalChecksum(out));
    return out;
}

// Says which property failed, for the report that follows the abort.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "journal reader fuzzer: %s\n", what);
    std::abort();
}

void check(std::string_view bytes) {
    const JournalRead read = readJournal(bytes, programVersion());
    if (!read.ok) {
        // Every refusal names the place of its fault, or the journal's length when that is it.
        if (read.error.rfind("byte ", 0) != 0 && read.error.rfind("the journal is ", 0) != 0)
            fail("a refusal that names no place");
        return;
    }
    const Journal& journal = read.journal;
    std::uint64_t answers = 0;
    for (const AnswerRun& run : journal.runs()) answers += run.count;
    if (answers != journal.answers()) fail("answers() is not the sum of the runs' counts");

    const std::string encoded = journal.encode(programVersion());
    if (encoded.size() != journal.encodedSize(programVersion().size())) fail("encode() is not encodedSize() long");
    const JournalRead again = readJournal(encoded, programVersion());
    if (!again.ok) fail(("the encoded journal does not read: " + again.error).c_str());
    if (!(again.journal == journal)) fail("the encoded journal reads to another journal");

    if (journal.answers() <= kMaxReplayedAnswers) replayHeadless(journal);
}

}  // namespace

// Each replay allocates and frees the emulated adapter's megabyte of video memory; with the
// sanitizer's default quarantine of 256 MB of freed blocks the fuzzer held about 525 MB. A
// quarantine of 16 MB still holds the blocks of the last replays.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    const std::string fixed = mended(bytes);
    if (!fixed.empty() && fixed != bytes) check(fixed);
    return 0;
}
