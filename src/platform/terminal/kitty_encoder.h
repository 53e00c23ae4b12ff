#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/picture_encoder.h"
#include "platform/terminal/pixel_picture.h"

// The kitty graphics protocol's commands for one image that is sent again and again under the same
// id, so that each transmission replaces the last one and its placement.
namespace kitty {

inline constexpr std::uint32_t kImageId = 7;         // Any id but 0; the program shows one image.
inline constexpr std::size_t kMaxChunkBytes = 4096;  // Of base64 text per command.

// Appends the commands that transmit width x height pixels of 24-bit colour (three bytes each) and
// show them with their top-left corner at the cursor, which stays where it is. The data goes as
// base64 in chunks of at most kMaxChunkBytes, each marked m=1 but the last, m=0; only the first
// carries the other keys. Replies are suppressed (q=2), so none arrives among the keys.
void appendImage(const std::vector<std::uint8_t>& rgb, int width, int height, std::string& out);

// The command that deletes the image and frees its data.
inline constexpr std::string_view kDeleteImage = "\x1b_Ga=d,d=I,i=7,q=2\x1b\\";

}  // namespace kitty

// Shows pictures with the kitty graphics protocol, placed as placeInPixels says. A redraw replaces
// the image under its id, and only when a shown pixel changed.
class KittyEncoder final : public PictureEncoder {
public:
    void resize(const TerminalCanvas& newCanvas) override;
    void forget() override { sent.clear(); }
    void encode(const FrameView& frame, std::string& out) override;
    void erase(std::string& out) override;

private:
    TerminalCanvas canvas;
    std::vector<std::uint8_t> shown;
    std::vector<std::uint8_t> sent;
    PixelPlacement sentPlacement{};
};
