#pragma once

#include <string>

// A delete token: 32 bytes from the system's random source, as 64 lowercase hex digits. Throws
// std::runtime_error when the source fails.
std::string newDeleteToken();

// The token's SHA-256 as 64 lowercase hex digits: what the store keeps instead of the token.
std::string tokenHash(const std::string& token);
