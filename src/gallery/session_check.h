#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gallery/client_error.h"

// The most answers a published session may hold. A run of answers is a few bytes however long, so
// the journal's size does not bound the replay's work; the answers do, each being at most a key test
// a few rows of drawing after the last. 2^24 is about 40 minutes of A in a terminal (20 s of it gave
// 140,601 answers), and such a session replayed in 3.4 s on one core at a load of 4.
inline constexpr std::uint64_t kMaxCheckedAnswers = std::uint64_t{1} << 24;

// Whether a published session tells the truth: the session is a journal in Base64, which must
// replay headless to a last tree file (.pt) whose text is the tree published, line ends aside (CR LF
// or LF), and hold at most kMaxCheckedAnswers answers. std::nullopt when it does; else what is wrong with it.
std::optional<ClientError> checkSession(const std::string& session, const std::string& tree);

// Base64 of RFC 4648's standard alphabet, padded to a multiple of four; std::nullopt for any other
// text (white space included).
std::optional<std::string> decodeBase64(std::string_view text);
