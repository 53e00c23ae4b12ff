#include "platform/terminal/kitty_encoder.h"

#include <algorithm>

#include "platform/terminal/cursor.h"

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

}  // namespace

namespace kitty {

void appendImage(const std::vector<std::uint8_t>& rgb, int width, int height, std::string& out) {
    std::size_t at = 0;
    do {
        const std::size_t count = std::min(kChunkSourceBytes, rgb.size() - at);
        const bool last = at + count == rgb.size();
        out += "\x1b_G";
        if (at == 0) {
            out += "a=T,f=24,s=";
            appendDecimal(out, width);
            out += ",v=";
            appendDecimal(out, height);
            out += ",i=";
            appendDecimal(out, kImageId);
            out += ",p=1,q=2,C=1,";
        }
        out += last ? "m=0;" : "m=1;";
        appendBase64(rgb.data() + at, count, out);
        out += "\x1b\\";
        at += count;
    } while (at < rgb.size());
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
    appendCursorMove(out, placement.topCell, placement.leftCell);
    kitty::appendImage(shown, placement.widthPx, placement.heightPx, out);
    std::swap(sent, shown);
    sentPlacement = placement;
}

void KittyEncoder::erase(std::string& out) {
    out += kitty::kDeleteImage;
    forget();
}
