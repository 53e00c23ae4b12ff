#include "platform/terminal/kitty_encoder.h"

#include <algorithm>

#include "core/decimal.h"
#include "platform/terminal/cursor.h"

#ifdef ZORVANE_HAVE_ZLIB
#include <dlfcn.h>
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

#ifdef ZORVANE_HAVE_ZLIB
// zlib is opened on the first compressed picture instead of at start: most runs draw none, and
// loading it took about 45 microseconds of every start. Where it cannot be opened, pictures go
// uncompressed.
struct Zlib {
    decltype(&::deflateInit_) init = nullptr;
    decltype(&::deflate) deflate = nullptr;
    decltype(&::deflateEnd) end = nullptr;
};

template <typename Function>
Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// Null when zlib is not there.
const Zlib* zlib() {
    static const Zlib opened = [] {
        Zlib functions;
        void* library = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return functions;
        functions.init = symbol<decltype(functions.init)>(library, "deflateInit_");
        functions.deflate = symbol<decltype(functions.deflate)>(library, "deflate");
        functions.end = symbol<decltype(functions.end)>(library, "deflateEnd");
        if (functions.init == nullptr || functions.deflate == nullptr || functions.end == nullptr) return Zlib{};
        return functions;
    }();
    return opened.init != nullptr ? &opened : nullptr;
}

// One zlib stream at the fastest level, added to piece by piece: a picture repeated at a whole
// multiple shrinks most of the way at once, and never has to be held whole.
class Deflater {
public:
    explicit Deflater(std::vector<std::uint8_t>& into) : out(into), library(zlib()) {
        out.clear();
        ok = library != nullptr &&
             library->init(&stream, Z_BEST_SPEED, ZLIB_VERSION, static_cast<int>(sizeof stream)) == Z_OK;
    }
    ~Deflater() {
        if (ok) library->end(&stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void add(const std::uint8_t* bytes, std::size_t count) { run(bytes, count, Z_NO_FLUSH); }
    // False when zlib failed; out then holds nothing of use.
    bool finish() {
        run(nullptr, 0, Z_FINISH);
        return ok;
    }

private:
    static constexpr std::size_t kStep = 65536;

    void run(const std::uint8_t* bytes, std::size_t count, int flush) {
        if (!ok) return;
        stream.next_in = const_cast<Bytef*>(bytes);
        stream.avail_in = static_cast<uInt>(count);
        do {
            const std::size_t used = out.size();
            out.resize(used + kStep);
            stream.next_out = out.data() + used;
            stream.avail_out = static_cast<uInt>(kStep);
            const int result = library->deflate(&stream, flush);
            out.resize(used + kStep - stream.avail_out);
            if (result == Z_STREAM_ERROR) ok = false;
        } while (ok && stream.avail_out == 0);
    }

    std::vector<std::uint8_t>& out;
    const Zlib* library;
    z_stream stream{};
    bool ok = false;
};
#endif

// The first command's keys up to its size: a=T, f=24 and o=z when the data is compressed.
std::string imageKeys(bool compressed, int width, int height, std::uint32_t imageId) {
    std::string keys = compressed ? "a=T,f=24,o=z,s=" : "a=T,f=24,s=";
    appendDecimal(keys, width);
    keys += ",v=";
    appendDecimal(keys, height);
    keys += ",i=";
    appendDecimal(keys, imageId);
    keys += ",p=1,C=1,";
    return keys;
}

}  // namespace

namespace kitty {

#ifdef ZORVANE_HAVE_ZLIB
bool compressesImages() { return zlib() != nullptr; }
#else
bool compressesImages() { return false; }
#endif

void appendImage(const std::vector<std::uint8_t>& rgb, int width, int height, std::uint32_t imageId, std::string& out) {
#ifdef ZORVANE_HAVE_ZLIB
    std::vector<std::uint8_t> compressed;
    Deflater deflater(compressed);
    deflater.add(rgb.data(), rgb.size());
    if (deflater.finish()) {
        appendChunks(imageKeys(true, width, height, imageId), compressed.data(), compressed.size(), out);
        return;
    }
#endif
    appendChunks(imageKeys(false, width, height, imageId), rgb.data(), rgb.size(), out);
}

void appendImage(const FrameView& frame, int width, int height, std::uint32_t imageId,
                 std::vector<std::uint8_t>& scratch, std::string& out) {
#ifdef ZORVANE_HAVE_ZLIB
    Deflater deflater(scratch);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    forEachRgbRow(frame, width, height, [&](const std::uint8_t* row) { deflater.add(row, rowBytes); });
    if (deflater.finish()) {
        appendChunks(imageKeys(true, width, height, imageId), scratch.data(), scratch.size(), out);
        return;
    }
#endif
    scaleToRgb(frame, width, height, scratch);
    appendImage(scratch, width, height, imageId, out);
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

// The picture is the same when its pixels, colours and place are: then nothing is scaled or sent.
void KittyEncoder::encode(const FrameView& frame, std::string& out) {
    const PixelPlacement placement = placeInPixels(canvas, frame.width, frame.height);
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    const bool same = sent && placement == sentPlacement && sentColours == *frame.colours &&
                      sentPixels.size() == count && std::equal(frame.pixels, frame.pixels + count, sentPixels.begin());
    if (same) return;
    // After a resize, a new place or an unknown screen (text of a command cut short by a signal
    // may stand there) the screen is cleared first; that deletes the images on it too.
    if (!sent || placement != sentPlacement) out += "\x1b[2J";
    const std::size_t nextId = 1 - shownId;
    appendCursorMove(out, placement.topCell, placement.leftCell);
    kitty::appendImage(frame, placement.widthPx, placement.heightPx, kitty::kImageIds[nextId], scratch, out);
    kitty::appendDelete(kitty::kImageIds[shownId], out);
    shownId = nextId;
    sent = true;
    sentPixels.assign(frame.pixels, frame.pixels + count);
    sentColours = *frame.colours;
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
