#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/picture_encoder.h"
#include "platform/terminal/pixel_picture.h"

// The kitty graphics protocol's commands for the picture, which is sent again and again under two
// image ids in turn.
namespace kitty {

inline constexpr std::uint32_t kImageIds[] = {7, 8};  // Any ids but 0.
inline constexpr std::size_t kMaxChunkBytes = 4096;   // Of base64 text per command.

// Whether images go zlib-compressed (o=z): in builds with zlib, where its library can be opened.
bool compressesImages();

// Appends the commands that transmit width x height pixels of 24-bit colour (three bytes each) as
// image imageId and show them with their top-left corner at the cursor, which stays where it is.
// The data goes compressed where compressesImages() says so, as base64 in chunks of at most
// kMaxChunkBytes, each marked m=1 but the last, m=0; only the first carries the other keys. The
// terminal answers once it has the whole image (APC G i=imageId ... ST, an OK or an error), which
// paces the frames; the key decoder takes the answer out of the keys.
void appendImage(const std::vector<std::uint8_t>& rgb, int width, int height, std::uint32_t imageId, std::string& out);

// The same for a frame scaled to width x height, made a row at a time where it is compressed, so
// that a large picture is never held whole; scratch is room that may be reused from call to call.
void appendImage(const FrameView& frame, int width, int height, std::uint32_t imageId,
                 std::vector<std::uint8_t>& scratch, std::string& out);

// Appends the command that deletes an image and frees its data; no answer comes (q=2).
void appendDelete(std::uint32_t imageId, std::string& out);

// Whether a terminal reply answers an image sent under one of kImageIds.
bool answersImage(std::string_view reply);

}  // namespace kitty

// Shows pictures with the kitty graphics protocol, placed as placeInPixels says. A redraw, made only
// when a shown pixel changed, sends the whole picture under the other of the two ids and then
// deletes the image before it, which the new one covers by then, so nothing flickers. (Kitty 0.26
// under software OpenGL did not always show an image replaced under its own id, nor edits of an
// image's rows, so the ids take turns.)
class KittyEncoder final : public PictureEncoder {
public:
    void resize(const TerminalCanvas& newCanvas) override;
    void forget() override { sent = false; }
    void encode(const FrameView& frame, std::string& out) override;
    ShownPixels shownPixels(int width, int height) const override;
    void erase(std::string& out) override;
    // A kitty image command is shown only once its last chunk is in. Kitty 0.26 loses image data
    // that overflows what it holds back during a synchronised update, which a picture's megabyte
    // does.
    bool wantsSynchronisedUpdate() const override { return false; }
    bool pacedByAnswers() const override { return true; }
    bool acknowledges(std::string_view reply) const override { return kitty::answersImage(reply); }

private:
    TerminalCanvas canvas;
    bool sent = false;  // The screen shows sentPixels in sentColours at sentPlacement.
    std::vector<std::uint8_t> sentPixels;
    std::array<Rgb, 256> sentColours{};
    PixelPlacement sentPlacement{};
    std::vector<std::uint8_t> scratch;
    std::size_t shownId = 0;  // Of kitty::kImageIds.
};
