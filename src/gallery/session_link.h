#pragma once

#include <optional>
#include <string>
#include <string_view>

// The page's address that replays a session and goes on from where it ended: "#session=" and the
// journal raw-deflated, in URL-safe Base64 without padding (RFC 4648's "-" and "_" alphabet).
// Takes the journal as the gallery keeps it, in standard Base64; std::nullopt when it is not.
std::optional<std::string> sessionFragment(std::string_view sessionBase64);
