#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/picture_encoder.h"
#include "platform/terminal/pixel_picture.h"

// Appends one sixel image of width x height palette indices (rows of width bytes): each palette
// entry that the image uses becomes the colour register of the same number, so a picture of 256
// colours needs a terminal with 256 registers. Pixels never set keep what the screen showed there.
void appendSixelImage(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 256>& colours,
                      std::string& out);

// Shows pictures as sixel images placed as placeInPixels says. A redraw sends only the strips of
// character rows whose pixels changed, each as an image of its own at the start of its first row,
// and then asks for the primary device attributes: the terminal answers once it has drawn what
// came before, which paces the frames.
class SixelEncoder final : public PictureEncoder {
public:
    bool pacedByAnswers() const override { return true; }
    bool acknowledges(std::string_view reply) const override;
    void resize(const TerminalCanvas& newCanvas) override;
    void forget() override { sent.clear(); }
    void encode(const FrameView& frame, std::string& out) override;
    ShownPixels shownPixels(int width, int height) const override;
    void erase(std::string& out) override;

private:
    TerminalCanvas canvas;
    std::unique_ptr<NearestEntry> nearest;
    std::array<Rgb, 256> nearestColours{};
    std::vector<std::uint8_t> shown;
    std::vector<std::uint8_t> sent;
    PixelPlacement sentPlacement{};
    std::array<Rgb, 256> sentColours{};
};
