/*
 * Makes delete tokens and their hashes, both written as hex by one helper; a failing OpenSSL call
 * throws before any text is made.
 */
#include "gallery/tokens.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High four bits first: the byte 0x4f becomes "4f".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

std::string newDeleteToken() {
    std::array<unsigned char, 32> bytes{};
    // OpenSSL's generator is seeded from the system's random source and reseeds from it.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    return hex(bytes.data(), bytes.size());
}

std::string tokenHash(const std::string& token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // The hash covers the token's characters as given, not the bytes that its hex digits stand
    // for. The buffer has room for any digest, so length tells how much of it to write out.
    if (EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return hex(digest.data(), length);
}
