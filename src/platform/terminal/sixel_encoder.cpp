#include "platform/terminal/sixel_encoder.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/cursor.h"

namespace {

constexpr int kBandHeight = 6;
constexpr int kShortestRepeat = 4;  // Shorter runs are sent as they are.

void appendRun(std::string& out, char sixel, int length) {
    if (length >= kShortestRepeat) {
        out += '!';
        appendDecimal(out, length);
        out += sixel;
        return;
    }
    out.append(static_cast<std::size_t>(length), sixel);
}

int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

void appendColourDefinitions(const std::uint8_t* indices, std::size_t count, const std::array<Rgb, 256>& colours,
                             std::string& out) {
    std::array<bool, 256> used{};
    for (std::size_t i = 0; i < count; ++i) used[indices[i]] = true;
    for (int entry = 0; entry < 256; ++entry) {
        if (!used[static_cast<std::size_t>(entry)]) continue;
        const Rgb colour = colours[static_cast<std::size_t>(entry)];
        out += '#';
        appendDecimal(out, entry);
        out += ";2;";
        appendDecimal(out, percent(colour.red));
        out += ';';
        appendDecimal(out, percent(colour.green));
        out += ';';
        appendDecimal(out, percent(colour.blue));
    }
}

// One band of up to six rows: for each colour in it, from the left margin to the last column
// that has it, the sixels of its pixels.
class BandWriter {
public:
    explicit BandWriter(int bandWidth) : width(bandWidth), bits(static_cast<std::size_t>(bandWidth) * 256) {}

    void write(const std::uint8_t* rows, int rowCount, std::string& out) {
        used.clear();
        for (int row = 0; row < rowCount; ++row) {
            const std::uint8_t* pixels = rows + static_cast<std::size_t>(row) * width;
            for (int x = 0; x < width; ++x) mark(pixels[x], x, row);
        }
        std::sort(used.begin(), used.end());
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (i > 0) out += '$';
            writeColour(used[i], out);
        }
    }

private:
    void mark(std::uint8_t entry, int x, int row) {
        if (lastColumn[entry] < 0) {
            used.push_back(entry);
            lastColumn[entry] = x;
        }
        lastColumn[entry] = std::max(lastColumn[entry], x);
        bits[static_cast<std::size_t>(entry) * width + x] |= static_cast<std::uint8_t>(1 << row);
    }

    void writeColour(std::uint8_t entry, std::string& out) {
        out += '#';
        appendDecimal(out, entry);
        std::uint8_t* columns = bits.data() + static_cast<std::size_t>(entry) * width;
        const int last = lastColumn[entry];
        int x = 0;
        while (x <= last) {
            int end = x + 1;
            while (end <= last && columns[end] == columns[x]) ++end;
            appendRun(out, static_cast<char>('?' + columns[x]), end - x);
            x = end;
        }
        std::fill(columns, columns + last + 1, std::uint8_t{0});
        lastColumn[entry] = -1;
    }

    int width;
    std::vector<std::uint8_t> bits;  // Per palette entry, a sixel per column.
    std::vector<std::uint8_t> used;
    std::array<int, 256> lastColumn = [] {
        std::array<int, 256> none{};
        none.fill(-1);
        return none;
    }();
};

}  // namespace

void appendSixelImage(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 256>& colours,
                      std::string& out) {
    // 9: square pixels; 1: pixels left at zero keep what is under them.
    out += "\x1bP9;1q\"1;1;";
    appendDecimal(out, width);
    out += ';';
    appendDecimal(out, height);
    appendColourDefinitions(indices, static_cast<std::size_t>(width) * height, colours, out);
    BandWriter band(width);
    for (int top = 0; top < height; top += kBandHeight) {
        if (top > 0) out += '-';
        band.write(indices + static_cast<std::size_t>(top) * width, std::min(kBandHeight, height - top), out);
    }
    out += "\x1b\\";
}

void SixelEncoder::resize(const TerminalCanvas& newCanvas) {
    canvas = newCanvas;
    forget();
}

void SixelEncoder::encode(const FrameView& frame, std::string& out) {
    const PixelPlacement placement = placeInPixels(canvas, frame.width, frame.height);
    if (!nearest || nearestColours != *frame.colours) {
        nearest = std::make_unique<NearestEntry>(*frame.colours);
        nearestColours = *frame.colours;
    }
    scaleToIndices(frame, placement.widthPx, placement.heightPx, *nearest, shown);
    const std::size_t sentBefore = out.size();
    const bool sendAll = sent.size() != shown.size() || sentPlacement != placement || sentColours != *frame.colours;
    if (sendAll) out += "\x1b[2J";

    const int stripHeight = std::max(canvas.cellHeightPx, 1);
    const std::size_t rowBytes = static_cast<std::size_t>(placement.widthPx);
    const auto stripChanged = [&](int top) {
        if (sendAll) return true;
        const std::size_t begin = static_cast<std::size_t>(top) * rowBytes;
        const std::size_t length = static_cast<std::size_t>(std::min(stripHeight, placement.heightPx - top)) * rowBytes;
        return std::memcmp(shown.data() + begin, sent.data() + begin, length) != 0;
    };
    int top = 0;
    while (top < placement.heightPx) {
        if (!stripChanged(top)) {
            top += stripHeight;
            continue;
        }
        int bottom = top + stripHeight;
        while (bottom < placement.heightPx && stripChanged(bottom)) bottom += stripHeight;
        bottom = std::min(bottom, placement.heightPx);
        appendCursorMove(out, placement.topCell + top / stripHeight, placement.leftCell);
        appendSixelImage(shown.data() + static_cast<std::size_t>(top) * rowBytes, placement.widthPx, bottom - top,
                         *frame.colours, out);
        top = bottom;
    }
    if (out.size() > sentBefore) out += "\x1b[c";
    sent = shown;
    sentPlacement = placement;
    sentColours = *frame.colours;
}

bool SixelEncoder::acknowledges(std::string_view reply) const {
    return reply.starts_with("\x1b[?") && reply.ends_with('c');
}

// Erasing the screen takes the sixel images on it with it.
void SixelEncoder::erase(std::string& out) {
    out += "\x1b[2J";
    forget();
}

ShownPixels SixelEncoder::shownPixels(int width, int height) const {
    const PixelPlacement placement = placeInPixels(canvas, width, height);
    return {placement.widthPx, placement.heightPx};
}
