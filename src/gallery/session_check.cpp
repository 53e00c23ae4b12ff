/*
 * Decides whether a published session belongs to the tree published with it, by running it.
 * checkSession decodes the Base64, parses the journal, bounds its answers, replays it and compares
 * the last .pt file written with the tree; a failure at a step ends the check with its own
 * message. The cheap steps come first, so the replay runs on a bounded journal.
 */
#include "gallery/session_check.h"

#include <openssl/evp.h>

#include <string>
#include <utility>

#include "platform/session/journal.h"
#include "session/headless_replay.h"

namespace {

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The text with every CR LF as LF: the replayed files hold the line ends the program wrote, a text
// file on disk the CR LF that its stream made of them.
std::string withLineFeeds(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR is dropped; the LF is copied on the next turn. A CR without an LF after it
        // stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain += text[i];
    }
    return plain;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // The = signs counted above are left out, so a = anywhere else, as in "A===", fails here.
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!inAlphabet(text[i])) return std::nullopt;
    }
    if (text.empty()) return std::string();
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes: "QQ==" gives 3, and less 2 for the padding
    // leaves the one byte A.
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

std::optional<ClientError> checkSession(const std::string& session, const std::string& tree) {
    const std::optional<std::string> journal = decodeBase64(session);
    if (!journal) return ClientError{400, "session must be a session journal in Base64"};
    JournalRead read = readJournal(*journal, programVersion());
    if (!read.ok) return ClientError{400, "session: " + read.error};
    if (read.journal.answers() > kMaxCheckedAnswers) {
        return ClientError{413, "session is longer than " + std::to_string(kMaxCheckedAnswers) + " answers"};
    }
    const HeadlessReplay replay = replayHeadless(std::move(read.journal));
    if (!replay.ok) return ClientError{400, "session: " + replay.error};
    for (auto file = replay.files.rbegin(); file != replay.files.rend(); ++file) {
        const std::string& name = file->first;
        if (name.size() < 3 || name.compare(name.size() - 3, 3, ".pt") != 0) continue;
        // Only the last tree file is judged: an earlier one that equals the tree does not help,
        // since both outcomes return.
        if (withLineFeeds(file->second) == withLineFeeds(tree)) return std::nullopt;
        return ClientError{400, "the session's last tree file (" + name + ") is not the tree published"};
    }
    return ClientError{400, "the session wrote no tree file"};
}
