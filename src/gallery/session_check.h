#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gallery/client_error.h"

// Whether a published session tells the truth: the session is a journal in Base64, which must
// replay headless to a last tree file (.pt) whose text is the tree published, line ends aside (CR LF
// or LF). std::nullopt when it does; else what is wrong with it.
std::optional<ClientError> checkSession(const std::string& session, const std::string& tree);

// Base64 of RFC 4648's standard alphabet, padded to a multiple of four; std::nullopt for any other
// text (white space included).
std::optional<std::string> decodeBase64(std::string_view text);
