#include "platform/terminal/kitty_encoder.h"

#include <algorithm>

#include "platform/terminal/cursor.h"

#ifdef ZORVANE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kChunkSourceBytes = kitty::kMaxChunkBytes / 4 * 3;  // Whole groups of three.

void appendBase64(const std::uint8_t* bytes, std::size_t count, std::string& out) {
    for (std::size_t at = 0; at < count; at += 3) {
        const std::size_t left = count - at;
        const std::uint32_t group = std::uint32_t{bytes[at]} << 16 |
                                    (left > 1 ? std::uint32_t{bytes[at + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[at + 2]} : 0);
        out += kBase64Digits[group >> 18 & 63];
        out += kBase64Digits[group >> 12 & 63];
        out += left > 1 ? kBase64Digits[group >> 6 & 63] : '=';
        out += left > 2 ? kBase64Digits[group & 63] : '=';
    }
}

// The first command carries keys (ending in a comma) before its mark; the rest only the mark.
void appendChunks(std::string_view keys, const std::uint8_t* bytes, std::size_t count, std::string& out) {
    std::size_t at = 0;
    do {
        const std::size_t length = std::min(kChunkSourceBytes, count - at);
        out += "\x1b_G";
        if (at == 0) out += keys;
        out += at + length == count ? "m=0;" : "m=1;";
        appendBase64(bytes + at, length, out);
        out += "\x1b\\";
        at += length;
    } while (at < count);
}

}  // namespace

namespace kitty {

#ifdef ZORVANE_HAVE_ZLIB
bool compressesImages() { return true; }
#else
bool compressesImages() { return false; }
#endif

void appendImage(const std::vector<std::uint8_t>& rgb, int width, int height, std::uint32_t imageId, std::string& out) {
    std::string keys = "a=T,f=24,";
    const std::uint8_t* data = rgb.data();
    std::size_t size = rgb.size();
#ifdef ZORVANE_HAVE_ZLIB
    // The fastest level: a picture repeated at a whole multiple shrinks most of the way at once.
    std::vector<std::uint8_t> compressed(compressBound(static_cast<uLong>(rgb.size())));
    uLongf length = static_cast<uLongf>(compressed.size());
    if (compress2(compressed.data(), &length, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED) == Z_OK) {
        keys += "o=z,";
        data = compressed.data();
        size = length;
    }
#endif
    keys += "s=";
    appendDecimal(keys, width);
    keys += ",v=";
    appendDecimal(keys, height);
    keys += ",i=";
    appendDecimal(keys, imageId);
    keys += ",p=1,C=1,";
    appendChunks(keys, data, size, out);
}

bool answersImage(std::string_view reply) {
    for (const std::uint32_t id : kImageIds) {
        std::string start = "\x1b_Gi=";
        appendDecimal(start, id);
        if (reply.starts_with(start) && reply.size() > start.size() &&
            (reply[start.size()] == ',' || reply[start.size()] == ';')) {
            return true;
        }
    }
    return false;
}

void appendDelete(std::uint32_t imageId, std::string& out) {
    out += "\x1b_Ga=d,d=I,i=";
    appendDecimal(out, imageId);
    out += ",q=2\x1b\\";
}

}  // namespace kitty

void KittyEncoder::resize(const TerminalCanvas& newCanvas) {
    canvas = newCanvas;
    forget();
}

void KittyEncoder::encode(const FrameView& frame, std::string& out) {
    const PixelPlacement placement = placeInPixels(canvas, frame.width, frame.height);
    scaleToRgb(frame, placement.widthPx, placement.heightPx, shown);
    if (placement == sentPlacement && shown == sent) return;
    // After a resize, a new place or an unknown screen (text of a command cut short by a signal
    // may stand there) the screen is cleared first; that deletes the images on it too.
    if (sent.empty() || placement != sentPlacement) out += "\x1b[2J";
    const std::size_t nextId = 1 - shownId;
    appendCursorMove(out, placement.topCell, placement.leftCell);
    kitty::appendImage(shown, placement.widthPx, placement.heightPx, kitty::kImageIds[nextId], out);
    kitty::appendDelete(kitty::kImageIds[shownId], out);
    shownId = nextId;
    std::swap(sent, shown);
    sentPlacement = placement;
}

void KittyEncoder::erase(std::string& out) {
    for (const std::uint32_t id : kitty::kImageIds) kitty::appendDelete(id, out);
    forget();
}

ShownPixels KittyEncoder::shownPixels(int width, int height) const {
    const PixelPlacement placement = placeInPixels(canvas, width, height);
    return {placement.widthPx, placement.heightPx};
}
