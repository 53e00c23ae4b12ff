/*
 * Makes the fragment of a page address that carries a session: the kept Base64 is decoded,
 * deflated without a header and encoded again in the URL-safe alphabet. Text that does not decode,
 * or a deflate that fails, gives std::nullopt.
 */
#include "gallery/session_link.h"

#include <openssl/evp.h>
#include <zlib.h>

#include "gallery/session_check.h"

namespace {

// Raw deflate (no zlib header), as the browser's CompressionStream("deflate-raw") reads it.
std::optional<std::string> rawDeflate(const std::string& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // deflateBound gives the most that the output can take, so a single deflate call with Z_FINISH
    // is enough and no loop is needed.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string base64Url(const std::string& bytes) {
    // EVP_EncodeBlock ends its text with a NUL, hence the one byte more: 4 bytes give 8 characters
    // and need 9; the resize below drops it.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return text;
}

}  // namespace

std::optional<std::string> sessionFragment(std::string_view sessionBase64) {
    const std::optional<std::string> journal = decodeBase64(sessionBase64);
    if (!journal) return std::nullopt;
    const std::optional<std::string> deflated = rawDeflate(*journal);
    if (!deflated) return std::nullopt;
    return "session=" + base64Url(*deflated);
}
